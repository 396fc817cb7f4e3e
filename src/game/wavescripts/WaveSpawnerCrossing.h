#pragma once
// "Visitors From Another Dimension": sixteen portals, one every 3 s, glide
// across the field on straight lines through random points of its upper
// half, tilted by at most 45 degrees, alternately from right to left and
// from left to right. Each drops a chick, two egg shells with pilots inside
// and another chick on its way. The intro marks the bottom of the screen
// as a safe zone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;
struct RectF;

class WaveSpawnerCrossing : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t PORTALS = 16;
    static constexpr int32_t MEMBERS = 4;

    WaveSpawnerCrossing();
    // The base intro, then the safe ring (clients only).
    void local_showIntro() override;
    // The release group, then each portal with its glide and members.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Portal i on a random line across the crossing rectangle. False when
    // this peer's role refused an object (the rest is not built).
    static bool buildPortal(GroupDelay* release, int32_t i, const RectF& crossing, float halfHeight);
};
