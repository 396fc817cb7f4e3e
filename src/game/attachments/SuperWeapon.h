#pragma once
// Every ship's super weapon: made with the ship, owned, ticked and drawn by
// it, in no layer. Its launch is the kind's local_fire.
#include "game/framework/GameObject.h"

class PlayerInfo;

class SuperWeapon : public GameObject {
    OQA_DECLARE_CLASS();

public:
    SuperWeapon() = default;
    ~SuperWeapon() override = default;

    // The launch at the ship's position; nothing here.
    virtual void local_fire(Vector position, float angle);
};

// The super weapon a ship is given.
class SuperWeaponDefault : public SuperWeapon {
    OQA_DECLARE_CLASS();

public:
    SuperWeaponDefault() = default;
    ~SuperWeaponDefault() override = default;
};
