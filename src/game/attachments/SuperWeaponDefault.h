#pragma once
// The super weapon a ship is given: a missile to the middle of the field,
// or with the alternative super weapon unlocked a mine where the ship is.
#include "game/attachments/SuperWeapon.h"

class SuperWeaponDefault : public SuperWeapon {
    OQA_DECLARE_CLASS();

public:
    SuperWeaponDefault() = default;
    ~SuperWeaponDefault() override = default;

    // On every peer: the mine or the missile into the player-bullet layer;
    // the angle is not used. An ownerless weapon launches nothing.
    void local_fire(Vector position, float angle) override;
};
