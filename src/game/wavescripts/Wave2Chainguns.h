#pragma once
// "Heavy Metal": an invisible carrier drops into the upper half of the field
// with two turrets side by side; around each turret three rings of barrier
// segments fly in from beyond the side edges, settle and turn slowly, the
// middle ring the other way. Only the turrets hold the wave open; the rings
// vanish 2 s after the last one.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class GroupDelay;

class Wave2Chainguns : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TURRETS = 2;
    static constexpr int32_t RINGS = 3;

    Wave2Chainguns();
    // The carrier, then per turret the turret and its three rings.
    void local_createWave(ReceivedPacket* from) override;

    // An invisible carrier in the enemy layer that never turns and drops
    // from a half-height above the top edge to a quarter of the field's
    // height above the middle, the whole curve at speed (per second). NULL
    // when this peer's role refused an object.
    static DummyEnemy* buildCarrier(OqaBase* enemies, float halfHeight, float speed);

private:
    // Ring k around the turret at offset x on the carrier: its turning
    // centre, its release group and its segments; false when refused.
    static bool buildRing(OqaBase* enemies, DummyEnemy* carrier, float x, int32_t k, float halfWidth);
    // Segment i of n on ring k: into the group's reserve, leaving at the
    // wave's end, started beyond the side edge and blended onto its place.
    static bool buildSegment(GroupDelay* group, DummyEnemy* centre, int32_t k, int32_t i, int32_t n, float halfWidth);
};
