#pragma once
// A blue portal that other enemies of its wave start at: it turns and grows
// in, cannot be hit, gives nothing and leaves in sparks 2 s after the wave's
// last blocking enemy is gone.
#include "game/enemies/Enemy.h"

class PortalEnemy : public Enemy {
    OQA_DECLARE_CLASS();

public:
    PortalEnemy();
    ~PortalEnemy() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct();
    // The base's set-up; then it stops blocking the end of the wave.
    void local_construct(ReceivedPacket* from) override;
    // On the path, turning with the running time, grown over its first second.
    void tick(double time, double delta) override;
    // Clients: sparks and "vanish".
    void local_vanish() override;

    // The turn at running time t: all portals in the same phase.
    static float rotationAt(double time);
    // The size after t seconds in the current state, 0 to 1.
    static float growthAt(double secondsInState);
};
