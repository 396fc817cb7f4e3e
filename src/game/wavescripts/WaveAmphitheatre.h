#pragma once
// "Amphitheatrics": eight nested arches of chicks and chickens, four on
// stage at a time, queued along a short vertical path in the middle of the
// play field. When an arch falls, the ones above it slide down a place and
// the next drops in from above the top edge.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;
class HelperBezierPath;

class WaveAmphitheatre : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ARCHES = 8;
    // Arches on stage at once.
    static constexpr int32_t ON_STAGE = 4;

    WaveAmphitheatre();
    // The queue path, the arch queue, then each arch with its birds.
    void local_createWave(ReceivedPacket* from) override;

    // Radius of arch k at the play field's half height, in double precision
    // then rounded to single.
    static float archRadius(int32_t arch, float halfHeight);
    // Birds on arch k: about 60 units apart along a quarter circle.
    static int32_t archBirds(float radius);

private:
    // Arch k into the queue's reserve: its group waiting above the top edge,
    // its two alternating queue commands, its birds. False when this peer's
    // role refused an object (the rest is not built).
    static bool buildArch(GroupFirstN* queue, HelperBezierPath* path, int32_t arch, float halfHeight);
    // The group's place in the queue, taken anew every second.
    static bool appendQueuePlace(EnemyGroup* archGroup, HelperBezierPath* path);
};
