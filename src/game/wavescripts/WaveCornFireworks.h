#pragma once
// "Amazing Maize": twelve corn fireworks rise one after another from below
// the bottom edge, each along its own curve to a random point in the upper
// three quarters of the field, and burst there into popcorn unless shot
// down first. The intro turns the scroll downwards and marks the bottom of
// the screen as a danger zone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;

class WaveCornFireworks : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t FIREWORKS = 12;

    WaveCornFireworks();
    // The base intro, the scroll downwards, then the danger ring (clients only).
    void local_showIntro() override;
    // The release group and its twelve fireworks with their flights.
    void local_createWave(ReceivedPacket* from) override;

private:
    static bool buildFirework(GroupDelay* release, float width, float height);
};
