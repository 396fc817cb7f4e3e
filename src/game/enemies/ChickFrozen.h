#pragma once
// A chick frozen in a block of ice, spawned by the ice boss: one turning
// picture that drifts along its path, takes long to break, never shoots and
// shatters into sparks. A boss minion: outside the statistics, worth 1 point.
// Only client copies turn, each at its own rate.
#include "game/enemies/Enemy.h"

class ChickFrozen : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Radians per second, magnitude in [pi/8, pi/4), either way round.
    float spinRate = 0.0f;

    ChickFrozen();
    ~ChickFrozen() override = default;

    // 1000 hit points on every planet, a shared random turn, the circle.
    void local_construct(ReceivedPacket* from) override;
    // On the path; on clients the turn.
    void tick(double time, double delta) override;
    // Points and drops, then sparks and the sound of glass on clients.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The turn rate of two program-wide draws: the first's lowest bit the
    // way round (1 counter-clockwise), the second a fraction r in [0, 1).
    static float spinRateFor(uint32_t firstDraw, float r);
};
