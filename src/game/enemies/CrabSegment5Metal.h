#pragma once
// The armoured link of a crab arm: one circle behind its joint and the
// link's picture, mirrored on the boss's left side.
#include "game/enemies/CrabSegment5.h"

class CrabSegment5Metal : public CrabSegment5 {
    OQA_DECLARE_CLASS();

public:
    // The circle's place in the link's units (y negated when mirrored) and
    // its radius, which chainScale leaves alone.
    static constexpr float CIRCLE_X = -64.0f;
    static constexpr float CIRCLE_Y = -5.0f;
    static constexpr float CIRCLE_RADIUS = 24.0f;

    CrabSegment5Metal() = default;
    ~CrabSegment5Metal() override = default;

    // The link's set-up, then its one circle.
    void local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                         float newChainScale) override;
    // Enemy's, then "bossCrab5Tentacle:1" when mirrored, ":0" otherwise.
    void netPostReplicate() override;
};
