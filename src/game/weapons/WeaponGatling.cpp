#include "game/weapons/WeaponGatling.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "fx/FlareEffect.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/BulletGatling.h"
#include "game/projectiles/BulletGatlingB.h"
#include "game/projectiles/BulletGatlingC.h"
#include "game/weapons/WeaponGatlingRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponGatling, 0xe06a1570u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponGatling))

namespace {

// The muzzle points; their y follows the shot's parity term e (-1 on an even
// count, +1 on an odd one) and the centre's the sweep term k.
enum GatlingMuzzle { GATLING_S, GATLING_F_LEFT, GATLING_F_RIGHT, GATLING_R_LEFT, GATLING_R_RIGHT, GATLING_M };
struct GatlingShot {
    GatlingMuzzle muzzle;
    int kind;  // 0 BulletGatling, 1 BulletGatlingB, 2 BulletGatlingC
};
struct GatlingRow {
    int count;
    GatlingShot shots[5];
};

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr GatlingRow GATLING_PATTERNS[] = {
    {1, {{GATLING_S, 0}}},
    {2, {{GATLING_F_LEFT, 0}, {GATLING_F_RIGHT, 0}}},
    {3, {{GATLING_M, 0}, {GATLING_F_LEFT, 0}, {GATLING_F_RIGHT, 0}}},
    {4, {{GATLING_F_LEFT, 0}, {GATLING_F_RIGHT, 0}, {GATLING_R_LEFT, 0}, {GATLING_R_RIGHT, 0}}},
    {4, {{GATLING_F_LEFT, 1}, {GATLING_F_RIGHT, 0}, {GATLING_R_LEFT, 0}, {GATLING_R_RIGHT, 0}}},
    {4, {{GATLING_F_LEFT, 1}, {GATLING_F_RIGHT, 1}, {GATLING_R_LEFT, 0}, {GATLING_R_RIGHT, 0}}},
    {4, {{GATLING_F_LEFT, 1}, {GATLING_F_RIGHT, 1}, {GATLING_R_LEFT, 1}, {GATLING_R_RIGHT, 0}}},
    {4, {{GATLING_F_LEFT, 1}, {GATLING_F_RIGHT, 1}, {GATLING_R_LEFT, 1}, {GATLING_R_RIGHT, 1}}},
    {4, {{GATLING_F_LEFT, 2}, {GATLING_F_RIGHT, 1}, {GATLING_R_LEFT, 1}, {GATLING_R_RIGHT, 1}}},
    {4, {{GATLING_F_LEFT, 2}, {GATLING_F_RIGHT, 2}, {GATLING_R_LEFT, 1}, {GATLING_R_RIGHT, 1}}},
    {4, {{GATLING_F_LEFT, 2}, {GATLING_F_RIGHT, 2}, {GATLING_R_LEFT, 2}, {GATLING_R_RIGHT, 2}}},
    {5, {{GATLING_F_LEFT, 2}, {GATLING_F_RIGHT, 2}, {GATLING_R_LEFT, 2}, {GATLING_R_RIGHT, 2}, {GATLING_M, 2}}},
};

// The muzzle point in the ship's frame for the parity and sweep terms.
void gatlingPoint(GatlingMuzzle muzzle, int32_t e, int32_t k, float& x, float& y) {
    const auto fe = static_cast<float>(e);
    switch (muzzle) {
        case GATLING_S: x = 10.0f, y = -10.0f * fe; return;
        case GATLING_F_LEFT: x = 10.0f, y = 10.0f + 2.0f * fe; return;
        case GATLING_F_RIGHT: x = 10.0f, y = -(10.0f + 2.0f * fe); return;
        case GATLING_R_LEFT: x = -15.0f, y = 18.0f + 2.0f * fe; return;
        case GATLING_R_RIGHT: x = -15.0f, y = -(18.0f + 2.0f * fe); return;
        case GATLING_M: x = 10.0f, y = static_cast<float>(k); return;
    }
}

}  // namespace

void WeaponGatling::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    packet.doInt(&shotCount);
}

float WeaponGatling::pitchOffsetFor(int32_t level) {
    return 0.5f * std::clamp(static_cast<float>(level) / 5.0f, 0.0f, 1.0f);
}

void WeaponGatling::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch; the terms from the count before
    // this shot, in a cycle that a peer's negative count cannot leave.
    const int32_t level = powerLevel;
    const int32_t e = 2 * cyclePhase(shotCount, 2) - 1;
    static constexpr int32_t SWEEP[] = {2, 0, -2, 0};
    const int32_t k = SWEEP[cyclePhase(shotCount, 4)];
    OqaBase* layer = playerBulletLayer();
    if (level >= 0 && layer) {
        const GatlingRow& row = GATLING_PATTERNS[level < 10 ? level : level < 20 ? 10 : 11];
        for (int i = 0; i < row.count; ++i) {
            const GatlingShot& shot = row.shots[i];
            float x = 0.0f, y = 0.0f;
            gatlingPoint(shot.muzzle, e, k, x, y);
            const Vector at = muzzlePoint(position, angle, x, y);
            auto construct = [&](BulletFast* b) { b->construct(ownerInfo(), at, position.z, angle, BULLET_SPEED); };
            if (shot.kind == 2)
                createInOrder(new BulletGatlingC(), layer, [&](BulletGatlingC* b) { construct(b); });
            else if (shot.kind == 1)
                createInOrder(new BulletGatlingB(), layer, [&](BulletGatlingB* b) { construct(b); });
            else
                createInOrder(new BulletGatling(), layer, [&](BulletGatling* b) { construct(b); });
        }
    }
    // Every shot kicks and counts, whatever the level.
    kickBack(-8.0f, 4.0f);
    shotCount = nextCount(shotCount);
    present(level, position);
}

void WeaponGatling::present(int32_t level, const Vector& position) {
    presentationOnly([&] {
        playSoundPitched(L"gatlingSound", pitchOffsetFor(level), position);
        // A small light-blue flare at the ship, gone in 1/12 s.
        addFlash(new FlareEffect(0xFFFF8000u, 0, position.x, position.y, position.z, 2.0f, 12.0));
    });
}
