/*
 * Fires the level's bullet pattern with no random number, so peers with the same level, count,
 * position and heading make the same bullets. A shot runs from local_fire to spawnPattern, which
 * looks up the pattern and muzzle tables and takes the swing from shotCount, then to the recoil,
 * the counter and present. The counter advances once a shot even when no bullet could be made,
 * otherwise the peers' swings would drift apart. local_setPowerLevel only sets the pace and heat;
 * the pattern is looked up afresh for each shot.
 */
#include "game/weapons/WeaponHyperGun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/BulletHyperGun0.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/weapons/WeaponHyperGunRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponHyperGun, 0x0795481cu, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponHyperGun))

namespace {

// The seven muzzles in the ship's frame (x forwards, y to its left), and
// which swing term turns each: +w on the left, -w on the right.
enum HyperGunSwing { HYPER_SWING_NONE, HYPER_SWING_8, HYPER_SWING_4, HYPER_SWING_2 };
struct HyperGunMuzzle {
    float x, y;
    HyperGunSwing swing;
    float side;
};
// These values index HYPER_GUN_MUZZLES, so the two lists must keep the same order.
enum HyperGunMuzzleIndex {
    HYPER_MUZZLE_N,
    HYPER_MUZZLE_A_LEFT,
    HYPER_MUZZLE_A_RIGHT,
    HYPER_MUZZLE_B_LEFT,
    HYPER_MUZZLE_B_RIGHT,
    HYPER_MUZZLE_C_LEFT,
    HYPER_MUZZLE_C_RIGHT,
};
constexpr HyperGunMuzzle HYPER_GUN_MUZZLES[] = {
    {15, 0, HYPER_SWING_NONE, 0},   {10, 10, HYPER_SWING_8, 1},  {10, -10, HYPER_SWING_8, -1},
    {-15, 18, HYPER_SWING_4, 1},    {-15, -18, HYPER_SWING_4, -1}, {-21, 26, HYPER_SWING_2, 1},
    {-21, -26, HYPER_SWING_2, -1},
};

// One bullet of a pattern: a muzzle and the bullet class (0 or 1).
struct HyperGunShot {
    HyperGunMuzzleIndex muzzle;
    int kind;
};
struct HyperGunRow {
    // Unused entries of shots are zero-filled, which reads as a kind 0 bullet at the nose; count
    // keeps them from being fired.
    int count;
    HyperGunShot shots[7];
};
// Levels 0 to 9, then 10 and up.
constexpr HyperGunRow HYPER_GUN_PATTERNS[] = {
    {1, {{HYPER_MUZZLE_N, 1}}},
    {2, {{HYPER_MUZZLE_A_LEFT, 0}, {HYPER_MUZZLE_A_RIGHT, 0}}},
    {3, {{HYPER_MUZZLE_N, 1}, {HYPER_MUZZLE_A_LEFT, 0}, {HYPER_MUZZLE_A_RIGHT, 0}}},
    {3, {{HYPER_MUZZLE_N, 1}, {HYPER_MUZZLE_A_LEFT, 1}, {HYPER_MUZZLE_A_RIGHT, 1}}},
    {4, {{HYPER_MUZZLE_A_LEFT, 1}, {HYPER_MUZZLE_A_RIGHT, 1}, {HYPER_MUZZLE_B_LEFT, 0}, {HYPER_MUZZLE_B_RIGHT, 0}}},
    {4, {{HYPER_MUZZLE_A_LEFT, 1}, {HYPER_MUZZLE_A_RIGHT, 1}, {HYPER_MUZZLE_B_LEFT, 1}, {HYPER_MUZZLE_B_RIGHT, 1}}},
    {5,
     {{HYPER_MUZZLE_N, 1},
      {HYPER_MUZZLE_A_LEFT, 1},
      {HYPER_MUZZLE_A_RIGHT, 1},
      {HYPER_MUZZLE_B_LEFT, 1},
      {HYPER_MUZZLE_B_RIGHT, 1}}},
    {6,
     {{HYPER_MUZZLE_A_LEFT, 1},
      {HYPER_MUZZLE_A_RIGHT, 1},
      {HYPER_MUZZLE_B_LEFT, 1},
      {HYPER_MUZZLE_B_RIGHT, 1},
      {HYPER_MUZZLE_C_LEFT, 0},
      {HYPER_MUZZLE_C_RIGHT, 0}}},
    {6,
     {{HYPER_MUZZLE_A_LEFT, 1},
      {HYPER_MUZZLE_A_RIGHT, 1},
      {HYPER_MUZZLE_B_LEFT, 1},
      {HYPER_MUZZLE_B_RIGHT, 1},
      {HYPER_MUZZLE_C_LEFT, 1},
      {HYPER_MUZZLE_C_RIGHT, 1}}},
    {7,
     {{HYPER_MUZZLE_N, 1},
      {HYPER_MUZZLE_A_LEFT, 1},
      {HYPER_MUZZLE_A_RIGHT, 1},
      {HYPER_MUZZLE_B_LEFT, 1},
      {HYPER_MUZZLE_B_RIGHT, 1},
      {HYPER_MUZZLE_C_LEFT, 0},
      {HYPER_MUZZLE_C_RIGHT, 0}}},
    {7,
     {{HYPER_MUZZLE_N, 1},
      {HYPER_MUZZLE_A_LEFT, 1},
      {HYPER_MUZZLE_A_RIGHT, 1},
      {HYPER_MUZZLE_B_LEFT, 1},
      {HYPER_MUZZLE_B_RIGHT, 1},
      {HYPER_MUZZLE_C_LEFT, 1},
      {HYPER_MUZZLE_C_RIGHT, 1}}},
};

// The cast is unchecked, so T must be the class really stored under that name.
template <class T>
T* hyperGunResource(const wchar_t* name) {
    // A peer without a resource service (a bare engine) has no pictures or sounds.
    return OQA->pResourceManager ? static_cast<T*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

}  // namespace

// The count carries the phase of the swing, so a peer that receives the state goes on in
// mid-cycle. With count 40, for example, the phase is 8 of 32: w8 and w4 are about zero and w2 is
// at its peak of 0.05.
void WeaponHyperGun::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    packet.doInt(&shotCount);
}

void WeaponHyperGun::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // Reads the level the base has stored, not the argument. From level 20 fixed values replace
    // the blend below.
    if (powerLevel >= 20) {
        fireInterval = 0.095;
        heatPerShot = 0.06f;
        return;
    }
    // Single precision throughout, as the values are tabled.
    const float x = levelFraction(powerLevel);
    // A fraction of 0 gives 0.195 and heat 0.095, a half gives 0.17 and 0.085, and 1 gives 0.145
    // and 0.075.
    fireInterval = 0.195f + (0.145f - 0.195f) * x;
    heatPerShot = 0.095f + (0.075f - 0.095f) * x;
}

// The terms repeat every 8, 16 and 32 shots. Count 2 gives t = 0.0625, so w8 peaks at 0.05 while
// w4 is about 0.035 and w2 about 0.019. A negative count gives a negative remainder, but the sine
// of it still falls on the same cycle.
WeaponHyperGun::Swing WeaponHyperGun::swingFor(int32_t count) {
    const float t = static_cast<float>(count % 32) * 0.03125f;
    return {0.05f * std::sin(EIGHT_PI * t), 0.05f * std::sin(FOUR_PI * t), 0.05f * std::sin(TWO_PI * t)};
}

void WeaponHyperGun::local_fire(const Vector& position, float angle) {
    // One level for the pattern and the pitch.
    const int32_t level = powerLevel;
    // Must run before the counter moves on: the first shot, at count 0, has no swing and all its
    // bullets fly parallel.
    spawnPattern(level, position, angle);
    // Every shot kicks the ship back, whatever the level.
    if (PlayerShip* ship = ownerShip()) ship->sendRecoil(-8.0f, 4.0f);
    shotCount = nextCount(shotCount);
    present(level, position, angle);
}

void WeaponHyperGun::spawnPattern(int32_t level, const Vector& position, float angle) {
    // A negative level would index before the table. Only the bullets are skipped; local_fire
    // still recoils, counts and presents.
    if (level < 0) return;
    PlayField* pf = playField();
    OqaBase* layer = pf ? pf->getLayer(LAYER_PLAYER_BULLETS) : nullptr;
    if (!layer) return;
    const HyperGunRow& row = HYPER_GUN_PATTERNS[std::min<int32_t>(level, 10)];
    const Swing swing = swingFor(shotCount);
    // Indexed by HyperGunSwing, so the order must follow that enum.
    const float swings[] = {0.0f, swing.w8, swing.w4, swing.w2};
    for (int i = 0; i < row.count; ++i) {
        const HyperGunMuzzle& muzzle = HYPER_GUN_MUZZLES[row.shots[i].muzzle];
        const Vector offset = rotateZ(Vector(muzzle.x, muzzle.y, 0.0f), angle);
        const Vector at(position.x + offset.x, position.y + offset.y, position.z);
        // At heading 0 and count 2 the inner pair flies at +0.05 and -0.05 and spreads; at count 6
        // w8 is -0.05 and the same pair converges. The swing turns the bullet only, never the
        // muzzle position.
        const float heading = muzzle.side > 0   ? angle + swings[muzzle.swing]
                              : muzzle.side < 0 ? angle - swings[muzzle.swing]
                                                : angle;
        // Takes the common base BulletFast, so both bullet classes get the same owner, place,
        // heading and speed.
        auto construct = [&](BulletFast* bullet) {
            bullet->construct(ownerInfo(), at, position.z, heading, BULLET_SPEED);
        };
        if (row.shots[i].kind == 1)
            createInOrder(new BulletHyperGun1(), layer, [&](BulletHyperGun1* b) { construct(b); });
        else
            createInOrder(new BulletHyperGun0(), layer, [&](BulletHyperGun0* b) { construct(b); });
    }
}

void WeaponHyperGun::present(int32_t level, const Vector& position, float angle) {
    presentationOnly([&] {
        // Pitch 0.75 at level 0, 1.25 from level 10.
        const float pitch = levelPitchOffset(level);
        if (Sound* sound = hyperGunResource<Sound>(L"hypergunWeaponSound")) playSoundAt(sound, position, pitch, pitch);
        // The muzzle flash 10 units ahead.
        PlayField* pf = playField();
        OqaBase* layer = pf ? pf->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        Skin* flare = hyperGunResource<Skin>(L"flareMy:2");
        // Leaves only this block. The sound is handled before it, so a missing layer or picture
        // costs just the flash.
        if (!layer || !flare) return;
        const Vector ahead = rotateZ(Vector(10.0f, 0.0f, 0.0f), angle);
        layer->appendChild(
            new FadingFlash(flare, 0xFFFFFFFFu, position.x + ahead.x, position.y + ahead.y, position.z, 2.0f, 12.0));
    });
}
