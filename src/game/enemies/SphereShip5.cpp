/*
 * Flies a ship that faces wherever its navigator points, with three exhausts fixed to its hull and
 * three bolts fired in a ring. Each tick places the ship first and then hangs the exhausts on the
 * new transform, so drawing has only to put them behind or in front of the hull. Damage stages
 * swap the picture and throw scrap. An attack takes one angle from the shared generator, and each
 * peer that runs it builds the bolts itself from that angle.
 */
#include "game/enemies/SphereShip5.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SoundGroup.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/SphereShip5RPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(SphereShip5, 0xc35603b0u, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(SphereShip5))

const SphereShip5::Mount SphereShip5::MOUNTS[3] = {
    {27.0f, -34.0f, -QUARTER_PI},
    {-27.0f, -34.0f, 1.25f * PI},
    {0.0f, -32.0f, -HALF_PI},
};

namespace {
constexpr int32_t SPHERE_HIT_POINTS = 5000;
constexpr int32_t SPHERE_HIT_POINTS_PER_PLANET = 500;
// Fixed here rather than taken from the picture; showDamageStage copes with a picture that has
// fewer frames.
constexpr int32_t SPHERE_STAGES = 3;
constexpr float SPHERE_CIRCLE_RADIUS = 30.0f;
constexpr uint32_t SPHERE_EXHAUST_COLOUR = 0xffffff80u;
// Bolts: bytes 0xAARRGGBB.
constexpr uint32_t SPHERE_BOLT_COLOUR = 0xff80ffffu;
constexpr float SPHERE_BOLT_SPEED = 256.0f;
constexpr int SPHERE_BOLTS = 3;

// Width and colour are common to the three exhausts; the main one differs by its larger size and
// doubled speed.
void setUpSphereExhaust(ExhaustEmitter& exhaust, float size, float speed) {
    exhaust.size = size;
    exhaust.width = 12.0f;
    exhaust.speed = speed;
    exhaust.colour = SPHERE_EXHAUST_COLOUR;
}
}  // namespace

SphereShip5::SphereShip5() {
    setUpSphereExhaust(exhaustA, 0.6f, 64.0f);
    setUpSphereExhaust(exhaustB, 0.6f, 64.0f);
    setUpSphereExhaust(exhaustMain, 0.75f, 128.0f);
    bMayCarryKey = true;
    keyGlowSize = 250.0f;
    maxDamagePerHit = 2000;
    setAutofire(1, 0, 3.0, 5.0, 0.0, 0.0);
    points = 11000;
    classprop_numDamageStages = SPHERE_STAGES;
    setCarried(DROP_ATOM, 1, 0.2f);
    setCarried(DROP_GIFT, 1, 0.2f);
}

// The order must match MOUNTS, since tick uses one index for both: 0 and 1 are the slanted side
// mounts, 2 the middle one. Any other index also gives the main exhaust.
ExhaustEmitter& SphereShip5::exhaust(int index) {
    return index == 0 ? exhaustA : index == 1 ? exhaustB : exhaustMain;
}

void SphereShip5::construct() { SphereShip5ConstructRPC::send(this); }

void SphereShip5::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    maxHitPoints = scaleByPlanet(from, SPHERE_HIT_POINTS, SPHERE_HIT_POINTS_PER_PLANET);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), SPHERE_CIRCLE_RADIUS);
}

void SphereShip5::tick(double time, double delta) {
    // Without a navigator the ship stays where it is and its exhausts are not ticked either, but
    // the enemy's tick still runs.
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const float facing = nav->getFacing();
        // The rotation is replaced by the facing each frame, not added to, so no turning error can
        // build up.
        const Vector turn(0.0f, 0.0f, facing);
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
        clientOnly([&] {
            for (int i = 0; i < 3; ++i) {
                ExhaustEmitter& e = exhaust(i);
                // This needs the transform set just above; taken before it, the exhausts would
                // trail the hull by one frame.
                e.position = local2world(Vector(MOUNTS[i].x, MOUNTS[i].y, 0.0f));
                // The mount's direction is relative to the ship: the main one's -pi/2 becomes 0
                // when the ship faces pi/2, and so keeps pointing out of the same side of the
                // hull.
                e.angle = facing + MOUNTS[i].direction;
                e.tick(time, delta);
            }
        });
    }
    Enemy::tick(time, delta);
}

void SphereShip5::render() {
    // Drawing order is depth here: the side exhausts go under the hull and the main one over it.
    exhaustA.render();
    exhaustB.render();
    Enemy::render();
    exhaustMain.render();
}

void SphereShip5::showDamageStage() {
    Texture* frames = findTextureResource(L"sphereship5");
    if (!frames || frames->skins.empty()) return;
    // The stage is limited at both ends before it indexes the frames: -1 shows frame 0, and stage
    // 3 of a three-frame picture shows frame 2. Raising it to 0 must come before the cast to an
    // unsigned type.
    const size_t frame = std::min(static_cast<size_t>(std::max(damageStage, 0)), frames->skins.size() - 1);
    if (pSkin == frames->skins[frame]) return;
    pSkin = frames->skins[frame];
    updateVisuals();
}

void SphereShip5::onDamageStageChanged() {
    presentationOnly([&] {
        // The scrap flies at any detail setting, and the clang does not depend on the layer.
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new DebrisEmitter(DebrisEmitter::KIND_MIXED_METAL, 10, true, position, position.z, HALF_PI, 1.5f * PI,
                                                 100.0f, 200.0f, 1.0f, 1.0f, 1.0, 0.0));
        if (Sound* clang = findSoundResource(L"impactMetal1")) playSoundAt(clang, position, 0.0f, 0.0f);
    });
}

void SphereShip5::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                      const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // There is no test of bDead, so the killing hit rings too, together with the explosion.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* irons = findSoundGroupResource(L"impactIrons"))
            playSoundAt(irons->pick(), hitPosition, -0.4f, 0.0f);
    });
}

void SphereShip5::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) {
            layer->appendChild(new FlamingDebrisEmitter(findTextureResource(L"debrisPanel"), 2, 0u, 0u, 0xffffff00u,
                                                        position, position.z, HALF_PI, 1.5f * PI, 50.0f, 100.0f,
                                                        0.35f, 0.75f, 1.5, 0.25, 0x00ffff00u, 0x80800000u,
                                                        0x00800000u));
            // Low detail drops only the sparks; the burning panels remain.
            if (isHighDetail())
                layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:3"), 10, position,
                                                          position.z, 0.0f, TWO_PI, 50.0f, 300.0f, 0.5f, 1.0f, 4.0f));
        }
        if (Sound* bang = findSoundResource(L"explosionMedium")) playSoundAt(bang, position, 0.0f, 0.0f);
    });
}

void SphereShip5::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    // A refused position returns before the shared draw below, so it uses up nothing from the
    // generator.
    if (!acceptFinite(from, where, L"An attack position")) return;
    // One shared draw turns all three alike on every peer.
    const float a = enemySharedRandom(from).getF(TWO_PI);
    PlayField* field = playField();
    // This test must stay after the draw: a peer without a field has then still used its number,
    // and its later shared draws agree with the others'.
    if (!field) return;
    for (int i = 0; i < SPHERE_BOLTS; ++i) {
        // A draw of pi/6 sends the bolts at 30, 150 and 270 degrees. The step is a fixed third of
        // a circle, so raising SPHERE_BOLTS to 4 alone would put the fourth bolt on top of the
        // first.
        const float angle = a + static_cast<float>(i) * (TWO_PI / 3.0f);
        // The start, angle and speed are the same on each peer, as they come from the call's
        // position, the shared draw and constants.
        createInOrder(new BulletBolt5(), field->getLayer(LAYER_ENEMY_BULLETS), [&](BulletBolt5* bolt) {
            bolt->construct(SPHERE_BOLT_COLOUR, where, where.z, angle, SPHERE_BOLT_SPEED, 1.0f);
        });
    }
    presentationOnly([&] {
        if (Sound* zap = findSoundResource(L"zap8")) playSoundAt(zap, where, 0.0f, 0.0f);
    });
}
