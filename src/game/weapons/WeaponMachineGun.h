#pragma once
// The machine gun, weapon type 7: every shot fast bullets straight ahead from
// up to five muzzles (a nose, an inner pair, an outer pair set back), whose
// pairs spread a little wider on every second shot; higher levels upgrade
// the bullets one muzzle at a time. The rate of fire rises and the heat per
// shot falls with the level. A shot counter picks the spread on every peer
// and travels in the state; no random number.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponMachineGun : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_MACHINEGUN;
    // Units per second of every bullet.
    static constexpr float BULLET_SPEED = 3000.0f;

    // Shots fired by this weapon, on every peer; wraps instead of overflowing.
    int32_t shotCount = 0;

    WeaponMachineGun() { weaponType = TYPE; }
    ~WeaponMachineGun() override = default;

    // The base's state, then shotCount.
    void netSerializeState(Packet& packet) override;
    // The level's bullets, the recoil and the counter on every peer; a
    // presenting peer hears the shot and sees its muzzle flash.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the fire interval and heat per shot for it.
    void local_setPowerLevel(int32_t level) override;

private:
    void present(int32_t level, const Vector& position, float angle);
};
