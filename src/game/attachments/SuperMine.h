#pragma once
// The alternative super weapon: laid where the ship is, it goes off on the
// server after its fuse and is deleted on every peer. Its look is an energy
// pull that each client hangs under it.
#include "game/framework/GameObject.h"

class PlayerInfo;

class SuperMine : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Seconds until it goes off; counted on the server.
    double fuse = 1.0;

    SuperMine() = default;
    ~SuperMine() override = default;

    // The fuse on the server, then the object tick.
    void tick(double time, double delta) override;

    // Handlers of the records in SuperMineRPCs.h.
    // The owner, the place (z 0), one more missile used; the pull and the sound.
    virtual void local_construct(PlayerInfo* owner, Vector at);
    void local_detonate();
};
