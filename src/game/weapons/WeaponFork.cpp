#include "game/weapons/WeaponFork.h"

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletFork.h"
#include "game/projectiles/BulletFork1.h"
#include "game/weapons/WeaponForkRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponFork, 0x91f7945cu, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponFork))

namespace {

// A shot's spread s: the centre (none), the level-0 shot that wobbles by
// w pi/64, or a pair's pi/64, pi/32, pi/16, or 3 pi/32 in double precision.
enum ForkSpread { FORK_CENTRE, FORK_WOBBLE, FORK_FINE, FORK_NARROW, FORK_WIDE, FORK_WIDEST };
struct ForkShot {
    int kind;  // 0 BulletFork, 1 BulletFork1
    float x, y;
    ForkSpread spread;
};
struct ForkRow {
    int count;
    ForkShot shots[7];
};

constexpr float FORK_STEPS[] = {0.0f, PI / 64.0f, PI / 64.0f, PI / 32.0f, PI / 16.0f};
// Six times the single-precision pi/64, in double precision.
constexpr double FORK_WIDEST_STEP = 6.0 * static_cast<double>(PI / 64.0f);

constexpr ForkShot forkCentre(int kind) { return {kind, 0, 0, FORK_CENTRE}; }

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr ForkRow FORK_PATTERNS[] = {
    {1, {{0, 0, 0, FORK_WOBBLE}}},
    {2, {{0, 0, -7, FORK_FINE}, {0, 0, 7, FORK_FINE}}},
    {3, {forkCentre(0), {0, -5, -10, FORK_FINE}, {0, -5, 10, FORK_FINE}}},
    {3, {forkCentre(0), {0, -5, -10, FORK_NARROW}, {0, -5, 10, FORK_NARROW}}},
    {3, {forkCentre(1), {0, -5, -10, FORK_NARROW}, {0, -5, 10, FORK_NARROW}}},
    {5,
     {forkCentre(0), {0, -5, -10, FORK_NARROW}, {0, -5, 10, FORK_NARROW}, {0, -10, -20, FORK_WIDE},
      {0, -10, 20, FORK_WIDE}}},
    {5,
     {forkCentre(1), {0, -5, -10, FORK_NARROW}, {0, -5, 10, FORK_NARROW}, {0, -10, -20, FORK_WIDE},
      {0, -10, 20, FORK_WIDE}}},
    {5,
     {forkCentre(0), {1, -5, -10, FORK_NARROW}, {1, -5, 10, FORK_NARROW}, {0, -10, -20, FORK_WIDE},
      {0, -10, 20, FORK_WIDE}}},
    {5,
     {forkCentre(1), {1, -5, -10, FORK_NARROW}, {1, -5, 10, FORK_NARROW}, {0, -10, -20, FORK_WIDE},
      {0, -10, 20, FORK_WIDE}}},
    {5,
     {forkCentre(0), {1, -5, -10, FORK_NARROW}, {1, -5, 10, FORK_NARROW}, {1, -10, -20, FORK_WIDE},
      {1, -10, 20, FORK_WIDE}}},
    {5,
     {forkCentre(1), {1, -5, -10, FORK_NARROW}, {1, -5, 10, FORK_NARROW}, {1, -10, -20, FORK_WIDE},
      {1, -10, 20, FORK_WIDE}}},
    {7,
     {forkCentre(1), {1, -5, -10, FORK_NARROW}, {1, -5, 10, FORK_NARROW}, {1, -10, -20, FORK_WIDE},
      {1, -10, 20, FORK_WIDE}, {0, -15, -30, FORK_WIDEST}, {0, -15, 30, FORK_WIDEST}}},
};

// The shot's angle for the sweep step w, in the precision of its spread.
float forkAngle(float angle, const ForkShot& shot, int32_t w) {
    const float wf = static_cast<float>(w);
    if (shot.spread == FORK_CENTRE) return angle;
    if (shot.spread == FORK_WOBBLE) return wf * FORK_STEPS[FORK_WOBBLE] + angle;
    // The right-hand shot of a pair (negative y) turns clockwise.
    const bool bRight = shot.y < 0.0f;
    if (shot.spread == FORK_WIDEST) {
        const double a = static_cast<double>(angle);
        const double wd = static_cast<double>(w);
        return static_cast<float>(bRight ? (a - FORK_WIDEST_STEP) - wd * FORK_WIDEST_STEP
                                         : (a + FORK_WIDEST_STEP) + wd * FORK_WIDEST_STEP);
    }
    const float s = FORK_STEPS[shot.spread];
    return bRight ? (angle - s) - wf * s : (angle + s) + wf * s;
}

}  // namespace

int32_t WeaponFork::sweepFor(int32_t count) {
    static constexpr int32_t SWEEP[] = {-1, 0, 1, 0};
    return SWEEP[cyclePhase(count, 4)];
}

void WeaponFork::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    packet.doInt(&shotCount);
}

void WeaponFork::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch; the sweep from the count before this shot.
    const int32_t level = powerLevel;
    const int32_t w = sweepFor(shotCount);
    OqaBase* layer = playerBulletLayer();
    if (level >= 0 && layer) {
        const ForkRow& row = FORK_PATTERNS[level < 10 ? level : level < 20 ? 10 : 11];
        for (int i = 0; i < row.count; ++i) {
            const ForkShot& shot = row.shots[i];
            const Vector at = muzzlePoint(position, angle, shot.x, shot.y);
            const float heading = forkAngle(angle, shot, w);
            auto construct = [&](BulletFork* b) { b->construct(ownerInfo(), at, position.z, heading); };
            if (shot.kind == 1)
                createInOrder(new BulletFork1(), layer, [&](BulletFork1* b) { construct(b); });
            else
                createInOrder(new BulletFork(), layer, [&](BulletFork* b) { construct(b); });
        }
    }
    // Every shot kicks, counts and sounds, whatever the level.
    kickBack(-16.0f, 4.0f);
    shotCount = nextCount(shotCount);
    playShotSound(L"forkWeaponSound", level, position);
}
