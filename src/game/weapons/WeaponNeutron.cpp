#include "game/weapons/WeaponNeutron.h"

#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletNeutron.h"
#include "game/projectiles/BulletNeutron1.h"
#include "game/projectiles/BulletNeutron2.h"
#include "game/weapons/WeaponNeutronRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponNeutron, 0x04ad0335u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponNeutron))

namespace {

// One shot of a pattern: its size (0 BulletNeutron, 1 BulletNeutron1, 2
// BulletNeutron2) and its offset in the ship's frame; a pair's right-hand
// shot (negative y) comes first.
struct NeutronShot {
    int kind;
    float x, y;
};
struct NeutronRow {
    int count;
    NeutronShot shots[5];
};

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr NeutronRow NEUTRON_PATTERNS[] = {
    {1, {{0, 0, 0}}},
    {1, {{1, 0, 0}}},
    {2, {{0, -5, -10}, {0, -5, 10}}},
    {3, {{1, 0, 0}, {0, -5, -14}, {0, -5, 14}}},
    {3, {{0, 0, 0}, {1, -5, -14}, {1, -5, 14}}},
    {3, {{1, 0, 0}, {1, -5, -14}, {1, -5, 14}}},
    {3, {{2, 0, 0}, {1, -5, -14}, {1, -5, 14}}},
    {3, {{1, 0, 0}, {2, -5, -14}, {2, -5, 14}}},
    {5, {{2, 5, 0}, {1, -5, -14}, {1, -5, 14}, {0, -10, -24}, {0, -10, 24}}},
    {5, {{2, 5, 0}, {1, -5, -14}, {1, -5, 14}, {1, -10, -24}, {1, -10, 24}}},
    {5, {{2, 5, 0}, {2, -5, -14}, {2, -5, 14}, {1, -10, -24}, {1, -10, 24}}},
    {5, {{2, 5, 0}, {2, -5, -14}, {2, -5, 14}, {2, -10, -26}, {2, -10, 26}}},
};

BulletNeutron* newNeutronShot(int kind) {
    if (kind == 2) return new BulletNeutron2();
    if (kind == 1) return new BulletNeutron1();
    return new BulletNeutron();
}

}  // namespace

void WeaponNeutron::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch.
    const int32_t level = powerLevel;
    OqaBase* layer = playerBulletLayer();
    if (level >= 0 && layer) {
        const NeutronRow& row = NEUTRON_PATTERNS[level < 10 ? level : level < 20 ? 10 : 11];
        // Every shot flies along the heading.
        for (int i = 0; i < row.count; ++i) {
            const Vector at = muzzlePoint(position, angle, row.shots[i].x, row.shots[i].y);
            createInOrder(newNeutronShot(row.shots[i].kind), layer,
                          [&](BulletNeutron* b) { b->construct(ownerInfo(), at, position.z, angle); });
        }
    }
    // Every shot kicks and sounds, whatever the level.
    kickBack(-16.0f, 4.0f);
    playShotSound(L"greenWeaponSound", level, position);
}
