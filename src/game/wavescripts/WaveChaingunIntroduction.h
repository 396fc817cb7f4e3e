#pragma once
// "Chick Gatling Gun": one turret rides down on an invisible carrier into
// the upper half of the field and fires bursts of eggs, while three rows of
// eight chicks and chickens circulate below it on looping V-shaped tracks,
// the middle row the other way.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class GroupDelay;
class HelperBezierPath;

class WaveChaingunIntroduction : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ROWS = 3;
    static constexpr int32_t BIRDS = 8;

    WaveChaingunIntroduction();
    // The carrier, the turret on it, then per row its track, its release
    // group and its birds.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The play field's half sizes at the build.
    struct Field {
        float halfWidth = 0;
        float halfHeight = 0;
    };

    // Row i's track, group and birds; false when this peer's role refused
    // an object (the rest is not built).
    static bool buildRow(OqaBase* enemies, OqaBase* helpers, int32_t i, const Field& field);
    // Bird j of row i into the group's reserve with its entry and its hold
    // on the track.
    static bool buildBird(GroupDelay* group, HelperBezierPath* track, int32_t i, int32_t j, const Field& field);
    // A chick or, off the checkerboard, a chicken of the row's frame.
    static Enemy* makeBird(int32_t i, int32_t j);
};
