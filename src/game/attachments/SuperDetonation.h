#pragma once
// The blast of a super mine or a super missile, on every peer: every enemy
// projectile goes, every enemy on screen takes 10000 capped (on the
// server), and the clients see a ring, smoke for the missile, a camera
// shake and hear the explosion.
#include <cstdint>

class GameObject;

struct SuperDetonation {
    static constexpr int32_t DAMAGE = 10000;

    // The blast where the object is; the ring in that colour (0xAABBGGRR),
    // the smoke only for a missile.
    static void detonate(GameObject* blast, uint32_t ringColour, bool bSmoke);
};
