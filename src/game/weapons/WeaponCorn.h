#pragma once
// The corn gun, weapon type 12: every shot a loose spray of four to seven
// fast kernels roughly straight ahead, each from a random point along the
// ship's axis with a small random turn drawn from the shared generator, so
// every peer makes the same spray. Rate of fire and heat per shot improve
// up to level 10; a presenting peer also sees smoke and sparks.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponCorn : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_CORN;
    // Units per second of every kernel.
    static constexpr float BULLET_SPEED = 1500.0f;

    // Shots fired by this weapon, on every peer; wraps instead of overflowing.
    // Nothing in the spray reads it.
    int32_t shotCount = 0;

    WeaponCorn() { weaponType = TYPE; }
    ~WeaponCorn() override = default;

    // The base's state, then shotCount.
    void netSerializeState(Packet& packet) override;
    // The level's spray, the recoil and the counter on every peer; a
    // presenting peer hears it and, with detail, sees smoke and sparks.
    void local_fire(const Vector& position, float angle) override;
    // The base's level, then the fire interval, first-shot delay and heat
    // per shot for it.
    void local_setPowerLevel(int32_t level) override;

    // Kernels per shot at the level: none below 0, 4 to 6, then 7 from 20.
    static int32_t kernelsFor(int32_t level);

private:
    void present(int32_t level, const Vector& position, float angle);
};
