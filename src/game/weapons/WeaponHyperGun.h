#pragma once
// The hyper gun, weapon type 10: per shot one to seven fast bullets from
// seven fixed muzzles of the ship, the three side pairs swinging to and fro
// over a cycle of 32 shots. Its fire interval and heat per shot follow the
// power level; a shot counter drives the swing and travels in the state.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponHyperGun : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_HYPERGUN;
    // Units per second of every bullet.
    static constexpr float BULLET_SPEED = 1500.0f;

    // Shots fired by this weapon, on every peer; wraps instead of overflowing.
    int32_t shotCount = 0;

    WeaponHyperGun() { weaponType = TYPE; }
    ~WeaponHyperGun() override = default;

    // The base's state, then shotCount.
    void netSerializeState(Packet& packet) override;
    // The level's bullets, the recoil, the counter; a presenting peer hears
    // the shot and sees its muzzle flash.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the fire interval and heat per shot for it.
    void local_setPowerLevel(int32_t level) override;

    // The side pairs' swing terms w8, w4 and w2 (radians) before the shot
    // with that count.
    struct Swing {
        float w8, w4, w2;
    };
    static Swing swingFor(int32_t count);

private:
    void spawnPattern(int32_t level, const Vector& position, float angle);
    void present(int32_t level, const Vector& position, float angle);
};
