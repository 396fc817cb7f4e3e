#pragma once
// The fork gun, weapon type 6: every shot a fan of fork shots, one at level 0
// up to seven from level 20, whose side pairs open and close over a cycle of
// four shots (parallel, normal, double, normal). A shot counter drives the
// cycle on every peer and travels in the state; no random number.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponFork : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_FORK;

    // Shots fired by this weapon, on every peer; wraps instead of overflowing.
    int32_t shotCount = 0;

    WeaponFork() {
        weaponType = TYPE;
        fireInterval = 0.3;
        heatPerShot = 0.125f;
    }
    ~WeaponFork() override = default;

    // The base's state, then shotCount.
    void netSerializeState(Packet& packet) override;
    // The level's shots at the cycle's spread, the recoil, the counter and
    // the sound, on every peer.
    void local_fire(const Vector& position, float angle) override;

    // The sweep step w (-1, 0, +1, 0) of the shot after that many shots.
    static int32_t sweepFor(int32_t count);
};
