#pragma once
// Every ship's super weapon: made with the ship, owned, ticked and drawn by
// it, in no layer. The server fires it at a press of the owner's missile
// button while the ship is in play and the owner has missiles; the launch,
// on every peer, is the kind's local_fire.
#include "game/framework/GameObject.h"

class PlayerInfo;

class SuperWeapon : public GameObject {
    OQA_DECLARE_CLASS();

public:
    SuperWeapon() = default;
    ~SuperWeapon() override = default;

    // The object tick, then on the server the firing rule: one missile
    // less, and the fire call with the ship's position and heading.
    void tick(double time, double delta) override;

    // Handlers of the records in SuperWeaponRPCs.h. The launch at the
    // ship's position; nothing here.
    virtual void local_fire(Vector position, float angle);
};
