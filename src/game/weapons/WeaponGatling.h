#pragma once
// The gatling, weapon type 3: every shot one to five fast bullets straight
// along the heading from a front pair, a rear pair and a centre point. The
// pairs breathe in and out by alternate shots, the single bullet of level 0
// changes sides, the centre point sweeps over four shots; higher levels
// upgrade the bullets one at a time. A shot counter drives it on every peer
// and travels in the state; no random number.
#include <cstdint>

#include "game/weapons/Weapon.h"

class WeaponGatling : public Weapon {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TYPE = WEAPON_GATLING;
    // Units per second of every bullet.
    static constexpr float BULLET_SPEED = 1000.0f;

    // Shots fired by this weapon, on every peer; wraps instead of overflowing.
    int32_t shotCount = 0;

    WeaponGatling() {
        weaponType = TYPE;
        fireInterval = 0.095;
        heatPerShot = 0.05f;
    }
    ~WeaponGatling() override = default;

    // The base's state, then shotCount.
    void netSerializeState(Packet& packet) override;
    // The level's bullets, the recoil and the counter on every peer; a
    // presenting peer hears the shot and sees a blue flare.
    void local_fire(const Vector& position, float angle) override;

    // The pitch offset of the shot sound: 0.1 per level up to 0.5 from level 5.
    static float pitchOffsetFor(int32_t level);

private:
    void present(int32_t level, const Vector& position);
};
