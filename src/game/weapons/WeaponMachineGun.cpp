/*
 * Fires parallel bullets from muzzles whose sideways distance alternates with the parity of
 * shotCount. local_fire picks the level's row, lets machineGunPoint place each muzzle in the
 * ship's frame, turns that point by the heading and creates the bullet there, then recoils, counts
 * and presents. The counter moves on even when no bullet is made, which keeps the spread in step
 * between peers.
 */
#include "game/weapons/WeaponMachineGun.h"

#include "engine/core/io/Packet.h"
#include "fx/ParticleThrow.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/BulletMachineGun0.h"
#include "game/projectiles/BulletMachineGun1.h"
#include "game/projectiles/BulletMachineGun2.h"
#include "game/weapons/WeaponMachineGunRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponMachineGun, 0x3fe2d509u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponMachineGun))

namespace {

// The nose, and the pairs whose y follows the spread sign s (-1 on an even
// count, +1 on an odd one).
enum MachineGunMuzzle { MG_N, MG_A_LEFT, MG_A_RIGHT, MG_B_LEFT, MG_B_RIGHT };
struct MachineGunShot {
    MachineGunMuzzle muzzle;
    int kind;  // 0, 1, 2: BulletMachineGun0, 1, 2
};
struct MachineGunRow {
    // Only the first count entries are fired; the rest are zero-filled and would read as kind 0
    // bullets at the nose.
    int count;
    MachineGunShot shots[5];
};

// Levels 0 to 10, then 11 to 19, then 20 and up.
constexpr MachineGunRow MACHINE_GUN_PATTERNS[] = {
    {1, {{MG_N, 0}}},
    {2, {{MG_A_LEFT, 0}, {MG_A_RIGHT, 0}}},
    {3, {{MG_N, 0}, {MG_B_LEFT, 0}, {MG_B_RIGHT, 0}}},
    {4, {{MG_A_LEFT, 0}, {MG_A_RIGHT, 0}, {MG_B_LEFT, 0}, {MG_B_RIGHT, 0}}},
    {4, {{MG_A_LEFT, 1}, {MG_A_RIGHT, 0}, {MG_B_LEFT, 0}, {MG_B_RIGHT, 0}}},
    {4, {{MG_A_LEFT, 1}, {MG_A_RIGHT, 1}, {MG_B_LEFT, 0}, {MG_B_RIGHT, 0}}},
    {4, {{MG_A_LEFT, 1}, {MG_A_RIGHT, 1}, {MG_B_LEFT, 1}, {MG_B_RIGHT, 0}}},
    {4, {{MG_A_LEFT, 1}, {MG_A_RIGHT, 1}, {MG_B_LEFT, 1}, {MG_B_RIGHT, 1}}},
    {4, {{MG_A_LEFT, 2}, {MG_A_RIGHT, 1}, {MG_B_LEFT, 1}, {MG_B_RIGHT, 1}}},
    {4, {{MG_A_LEFT, 2}, {MG_A_RIGHT, 2}, {MG_B_LEFT, 1}, {MG_B_RIGHT, 1}}},
    {4, {{MG_A_LEFT, 2}, {MG_A_RIGHT, 2}, {MG_B_LEFT, 2}, {MG_B_RIGHT, 1}}},
    {4, {{MG_A_LEFT, 2}, {MG_A_RIGHT, 2}, {MG_B_LEFT, 2}, {MG_B_RIGHT, 2}}},
    {5, {{MG_N, 2}, {MG_A_LEFT, 2}, {MG_A_RIGHT, 2}, {MG_B_LEFT, 2}, {MG_B_RIGHT, 2}}},
};

// Moves the pairs outwards or inwards by 2 units: with s = -1 the inner pair sits at y = 8 and -8
// and the outer at 16 and -16, with s = +1 at 12 and 20. The nose ignores s.
void machineGunPoint(MachineGunMuzzle muzzle, int32_t s, float& x, float& y) {
    const auto fs = static_cast<float>(s);
    switch (muzzle) {
        case MG_N: x = 15.0f, y = 0.0f; return;
        case MG_A_LEFT: x = 10.0f, y = 10.0f + 2.0f * fs; return;
        case MG_A_RIGHT: x = 10.0f, y = -(10.0f + 2.0f * fs); return;
        case MG_B_LEFT: x = -15.0f, y = 18.0f + 2.0f * fs; return;
        case MG_B_RIGHT: x = -15.0f, y = -(18.0f + 2.0f * fs); return;
    }
}

}  // namespace

void WeaponMachineGun::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    // Carries the parity, so a peer that receives the state fires its next shot with the same
    // spread as the others.
    packet.doInt(&shotCount);
}

void WeaponMachineGun::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // Single precision, as the values are tabled; the interval widened after.
    const float f = levelFraction(powerLevel);
    // A fraction of 0 gives 0.145 and heat 0.07, a half gives 0.12 and 0.06, and 1 gives 0.095 and
    // 0.05. There is no separate step at level 20.
    fireInterval = 0.145f + (0.095f - 0.145f) * f;
    heatPerShot = 0.07f + (0.05f - 0.07f) * f;
}

void WeaponMachineGun::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch; the spread from the count's
    // parity before this shot (a peer's negative count included).
    const int32_t level = powerLevel;
    // A plain remainder would be -1 for count -1, making s = -3 and putting the inner pair at y =
    // 4 instead of 12.
    const int32_t s = 2 * cyclePhase(shotCount, 2) - 1;
    OqaBase* layer = playerBulletLayer();
    if (level >= 0 && layer) {
        // The level check above keeps the index from going negative. Level 10 still has one kind 1
        // bullet at the right outer muzzle, 11 to 19 fire four of kind 2, and 20 adds the nose.
        const MachineGunRow& row = MACHINE_GUN_PATTERNS[level <= 10 ? level : level < 20 ? 11 : 12];
        for (int i = 0; i < row.count; ++i) {
            const MachineGunShot& shot = row.shots[i];
            float x = 0.0f, y = 0.0f;
            machineGunPoint(shot.muzzle, s, x, y);
            const Vector at = muzzlePoint(position, angle, x, y);
            // Every bullet gets the unchanged heading; the spread shifts only the starting points,
            // so the paths stay parallel.
            auto construct = [&](BulletFast* b) { b->construct(ownerInfo(), at, position.z, angle, BULLET_SPEED); };
            if (shot.kind == 2)
                createInOrder(new BulletMachineGun2(), layer, [&](BulletMachineGun2* b) { construct(b); });
            else if (shot.kind == 1)
                createInOrder(new BulletMachineGun1(), layer, [&](BulletMachineGun1* b) { construct(b); });
            else
                createInOrder(new BulletMachineGun0(), layer, [&](BulletMachineGun0* b) { construct(b); });
        }
    }
    // Every shot kicks and counts, whatever the level.
    kickBack(-8.0f, 4.0f);
    // Has to follow the bullets, which take their spread from the old count: the first shot, at
    // count 0, is a narrow one.
    shotCount = nextCount(shotCount);
    present(level, position, angle);
}

// Takes the level that local_fire read at its start, so the pitch matches the pattern just fired.
void WeaponMachineGun::present(int32_t level, const Vector& position, float angle) {
    presentationOnly([&] {
        // Pitch 0.75 at level 0, 1.25 from level 10.
        playSoundPitched(L"machinegunSound", levelPitchOffset(level), position);
        // The muzzle flash 10 units ahead.
        const Vector ahead = muzzlePoint(position, angle, 10.0f, 0.0f);
        // The flash lies on the centre line, 5 units behind the nose muzzle, and does not follow
        // the spread of the pairs.
        addFlash(new FadingFlash(findEffectSkin(L"flareMy:0"), 0xFF80FFFFu, ahead.x, ahead.y, ahead.z, 1.0f, 12.0));
    });
}
