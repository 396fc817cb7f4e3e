/*
 * Turns each shot into a spray of kernels placed by the network role's shared random generator. A
 * level change stores the level first, then derives the fire timing and heat from it. A shot reads
 * that stored level once, adds its kernels to the player-bullet layer, then kicks the ship,
 * advances the counter and presents sound and effects. The sprays of two peers agree only while
 * their levels and generators do, so the number and order of draws must stay the same on both.
 */
#include "game/weapons/WeaponCorn.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "fx/ParticleThrow.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/projectiles/BulletCornWeapon.h"
#include "game/weapons/WeaponCornRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponCorn, 0x91f5ef3cu, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponCorn))

void WeaponCorn::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    packet.doInt(&shotCount);
}

void WeaponCorn::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // Interval and heat in single precision; the delay from the widened interval.
    const float x = levelFraction(powerLevel);
    // Level 5 gives x = 0.5: interval 0.65 s, first-shot delay 0.4875 s, heat 0.2625. From level
    // 10 on x stays 1, giving 0.3 s, 0.225 s and 0.125.
    fireInterval = 1.0f - 0.7f * x;
    firstShotDelay = 0.75 * fireInterval;
    heatPerShot = 0.4f - 0.275f * x;
}

int32_t WeaponCorn::kernelsFor(int32_t level) {
    if (level < 0) return 0;
    if (level >= 20) return 7;
    // Integer division adds a kernel every three levels until the cap: 0 to 2 give 4, 3 to 5 give
    // 5, 6 to 19 give 6.
    return std::min(level / 3 + 4, 6);
}

void WeaponCorn::local_fire(const Vector& position, float angle) {
    // One level for the count and the pitch.
    const int32_t level = powerLevel;
    const int32_t count = kernelsFor(level);
    OqaBase* layer = playerBulletLayer();
    NetRole* role = NetRole::getCurrent();
    if (layer && role) {
        for (int32_t i = 0; i < count; ++i) {
            // Three shared draws per kernel, in this order, before it is made.
            const float r = role->netRandom.getF(30.0f);
            const float s = role->netRandom.getF(1.0f);
            const int32_t side = role->netRandom.getI(2);
            const float along = r - 15.0f;
            // Cubing s crowds the kernels around the ship's heading: s = 0.5 turns by only an
            // eighth of pi/8, about 2.8 degrees. A side of 0 turns clockwise, 1 the other way.
            const float heading = angle + static_cast<float>(2 * side - 1) * (s * s * s) * EIGHTH_PI;
            const Vector at = muzzlePoint(position, angle, along, 0.0f);
            createInOrder(new BulletCornWeapon(), layer, [&](BulletCornWeapon* b) {
                b->construct(ownerInfo(), at, position.z, heading, BULLET_SPEED);
            });
        }
    }
    // Every shot kicks hard and counts, whatever the level.
    kickBack(-32.0f, 1.0f);
    shotCount = nextCount(shotCount);
    present(level, position, angle);
}

void WeaponCorn::present(int32_t level, const Vector& position, float angle) {
    presentationOnly([&] {
        // Pitch 0.5 at level 0 up to 1.25 from level 10.
        playSoundPitched(L"cornWeaponSound", 0.75f * levelFraction(level) - 0.5f, position);
        // Checked after the sound, so low detail drops only the smoke and sparks.
        if (!isHighDetail()) return;
        PlayField* pf = playField();
        OqaBase* below = pf ? pf->getLayer(LAYER_EFFECTS_BACK) : nullptr;
        if (!below) return;
        below->appendChild(new SmokeEmitter(6, 0, 0xff008ae7u, 0xffb4d5f0u, nullptr, position, position.z, 10.0f, 50.0f,
                                            angle, QUARTER_PI, 2.0, 3.0, 0.25f, 0.5f, nullptr, nullptr));
        below->appendChild(new SpriteBurstEmitter(findEffectSkin(L"sparkB:0"), 7, position, position.z, angle,
                                                  QUARTER_PI, 10.0f, 100.0f, 0.5f, 1.0f, 8.0f));
    });
}
