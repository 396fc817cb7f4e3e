#pragma once
// The swarm gun, weapon type 8: every shot four missiles from a line behind
// the ship, each along a path of four knots that reaches 600 units ahead and
// wanders sideways by amounts drawn from the shared generator, so every peer
// gives every missile the same path. The stronger missiles from level 20;
// rate of fire and heat per shot improve up to level 10.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponSwarm : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_SWARM;
    // Units per second of every missile.
    static constexpr float MISSILE_SPEED = 1000.0f;

    WeaponSwarm() { weaponType = TYPE; }
    ~WeaponSwarm() override = default;

    // The base's state, then fireInterval and firstShotDelay as 4-byte floats.
    void netSerializeState(Packet& packet) override;
    // The four missiles with their paths, the recoil and the sound, on every peer.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the fire interval and heat per shot for it.
    void local_setPowerLevel(int32_t level) override;
};
