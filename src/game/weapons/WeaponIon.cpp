#include "game/weapons/WeaponIon.h"

#include <algorithm>

#include "engine/gfx/MathConstants.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletIon.h"
#include "game/projectiles/BulletIon1.h"
#include "game/weapons/WeaponIonRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponIon, 0x046c6690u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponIon))

namespace {

// How far a shot turns from the heading, away from the centre line (the
// side of its y offset): not, by pi/32, by pi/16, or by 3 pi/32 added in
// double precision.
enum IonTurn { ION_STRAIGHT, ION_NARROW, ION_WIDE, ION_WIDEST };
struct IonShot {
    int kind;  // 0 BulletIon, 1 BulletIon1
    float x, y;
    IonTurn turn;
};
struct IonRow {
    int count;
    IonShot shots[7];
};

constexpr float ION_NARROW_STEP = PI / 32.0f;
constexpr float ION_WIDE_STEP = PI / 16.0f;
// Three times the single-precision pi/32, in double precision.
constexpr double ION_WIDEST_STEP = 3.0 * static_cast<double>(PI / 32.0f);

constexpr IonShot ionCentre(int kind) { return {kind, 0, 0, ION_STRAIGHT}; }

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr IonRow ION_PATTERNS[] = {
    {1, {ionCentre(0)}},
    {2, {{0, 0, -7, ION_STRAIGHT}, {0, 0, 7, ION_STRAIGHT}}},
    {3, {ionCentre(0), {0, -5, -10, ION_STRAIGHT}, {0, -5, 10, ION_STRAIGHT}}},
    {3, {ionCentre(0), {0, -5, -10, ION_NARROW}, {0, -5, 10, ION_NARROW}}},
    {3, {ionCentre(1), {0, -5, -10, ION_NARROW}, {0, -5, 10, ION_NARROW}}},
    {5,
     {ionCentre(0), {0, -5, -10, ION_NARROW}, {0, -5, 10, ION_NARROW}, {0, -10, -20, ION_WIDE},
      {0, -10, 20, ION_WIDE}}},
    {5,
     {ionCentre(1), {0, -5, -10, ION_NARROW}, {0, -5, 10, ION_NARROW}, {0, -10, -20, ION_WIDE},
      {0, -10, 20, ION_WIDE}}},
    {5,
     {ionCentre(0), {1, -5, -10, ION_NARROW}, {1, -5, 10, ION_NARROW}, {0, -10, -20, ION_WIDE},
      {0, -10, 20, ION_WIDE}}},
    {5,
     {ionCentre(1), {1, -5, -10, ION_NARROW}, {1, -5, 10, ION_NARROW}, {0, -10, -20, ION_WIDE},
      {0, -10, 20, ION_WIDE}}},
    {5,
     {ionCentre(0), {1, -5, -10, ION_NARROW}, {1, -5, 10, ION_NARROW}, {1, -10, -20, ION_WIDE},
      {1, -10, 20, ION_WIDE}}},
    {5,
     {ionCentre(1), {1, -5, -10, ION_NARROW}, {1, -5, 10, ION_NARROW}, {1, -10, -20, ION_WIDE},
      {1, -10, 20, ION_WIDE}}},
    {7,
     {ionCentre(1), {1, -5, -10, ION_NARROW}, {1, -5, 10, ION_NARROW}, {1, -10, -20, ION_WIDE},
      {1, -10, 20, ION_WIDE}, {1, -10, -20, ION_WIDEST}, {1, -10, 20, ION_WIDEST}}},
};

float ionAngle(float angle, const IonShot& shot) {
    // The right-hand shot of a pair (negative y) turns clockwise.
    const bool bRight = shot.y < 0.0f;
    switch (shot.turn) {
        case ION_STRAIGHT: return angle;
        case ION_NARROW: return bRight ? angle - ION_NARROW_STEP : angle + ION_NARROW_STEP;
        case ION_WIDE: return bRight ? angle - ION_WIDE_STEP : angle + ION_WIDE_STEP;
        case ION_WIDEST:
            return static_cast<float>(bRight ? static_cast<double>(angle) - ION_WIDEST_STEP
                                             : static_cast<double>(angle) + ION_WIDEST_STEP);
    }
    return angle;
}

}  // namespace

void WeaponIon::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch.
    const int32_t level = powerLevel;
    OqaBase* layer = playerBulletLayer();
    if (level >= 0 && layer) {
        const IonRow& row = ION_PATTERNS[level < 10 ? level : level < 20 ? 10 : 11];
        for (int i = 0; i < row.count; ++i) {
            const IonShot& shot = row.shots[i];
            const Vector at = muzzlePoint(position, angle, shot.x, shot.y);
            const float heading = ionAngle(angle, shot);
            auto construct = [&](BulletIon* b) { b->construct(ownerInfo(), at, position.z, heading); };
            if (shot.kind == 1)
                createInOrder(new BulletIon1(), layer, [&](BulletIon1* b) { construct(b); });
            else
                createInOrder(new BulletIon(), layer, [&](BulletIon* b) { construct(b); });
        }
    }
    // Every shot kicks and sounds, whatever the level.
    kickBack(-16.0f, 4.0f);
    playShotSound(L"defaultWeaponSound", level, position);
}
