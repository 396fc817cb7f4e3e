/*
 * Moves a safe whose position comes from its navigator and whose angle comes from a spin of its
 * own. The set-up draws that spin from the shared generator, and the state carries it as well, so
 * peers turn the safe at the same rate. Damage advances the stage, which chooses the picture and
 * sets off scrap and sound. Death first runs the enemy's own step, then the server releases the
 * satellites while the effects stay in a presentation block.
 */
#include "game/enemies/Safebox.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SoundGroup.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/SafeboxRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(Safebox, 0xded4ece8u, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(Safebox))

namespace {
constexpr int32_t SAFE_HIT_POINTS = 5000;
constexpr int32_t SAFE_HIT_POINTS_PER_PLANET = 500;
constexpr float SAFE_CIRCLE_RADIUS = 40.0f;
}  // namespace

Safebox::Safebox() {
    frames = findTextureResource(L"safebox");
    // The stage count follows the picture, so a frame added to the texture adds a stage.
    classprop_numDamageStages = frames ? static_cast<int32_t>(frames->skins.size()) : 0;
    points = 10000;
    resistantMask = DAMAGE_CORN;
    vulnerableMask = DAMAGE_BULLET;
}

// The difference already takes both signs, so the sign draw only mirrors it: f = 0 gives pi/2 for
// a draw of 0 and -pi/2 for a draw of 1. The rate stays within a quarter turn per second either
// way, and f = pi/2 leaves the safe not turning.
float Safebox::spinFor(int32_t signDraw, float f) {
    const float sign = static_cast<float>(2 * signDraw - 1);
    return sign * (f - HALF_PI);
}

void Safebox::construct() { SafeboxConstructRPC::send(this); }

void Safebox::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    maxHitPoints = scaleByPlanet(from, SAFE_HIT_POINTS, SAFE_HIT_POINTS_PER_PLANET);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
    // The two draws in this order on every peer.
    NetRandom& random = enemySharedRandom(from);
    // Both draws are taken whatever they give; dropping one would shift the later draws of the
    // shared generator.
    const int32_t signDraw = random.getI(2);
    spin = spinFor(signDraw, random.getF(PI));
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), SAFE_CIRCLE_RADIUS);
}

void Safebox::tick(double time, double delta) {
    // The navigator moves on first, so the safe is placed at this frame's position before the
    // enemy's tick runs. Without a navigator it neither moves nor turns.
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        // It turns on its own, whatever way its path faces.
        const Vector turn(rotation.x, rotation.y, rotation.z + spin * static_cast<float>(delta));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    Enemy::tick(time, delta);
}

void Safebox::netSerializeState(Packet& packet) {
    // The same function serves writing and reading, so the order here is the packet's layout: the
    // spin must stay after the stage's state on both sides.
    EnemyDamageStage::netSerializeState(packet);
    packet.doHalf(&spin);
}

void Safebox::showDamageStage() {
    if (!frames || frames->skins.empty()) return;
    // The stage is raised to 0 before the cast, because a negative number would become a huge
    // size_t and select the last frame instead of the first. Stages past the end show the last
    // frame: stage 7 of 4 frames gives frame 3.
    const size_t frame = std::min(static_cast<size_t>(std::max(damageStage, 0)), frames->skins.size() - 1);
    // The visuals are refreshed only when the picture really changes.
    if (pSkin == frames->skins[frame]) return;
    pSkin = frames->skins[frame];
    updateVisuals();
}

void Safebox::onDamageStageChanged() {
    presentationOnly([&] {
        OqaBase* layer = enemyEffectsLayer();
        // Only the sparks depend on the detail setting; the scrap needs just the layer, and the
        // clang and shake go ahead without one.
        if (layer && isHighDetail())
            layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:0"), 10, position, position.z,
                                                      0.0f, TWO_PI, 200.0f, 400.0f, 0.5f, 1.0f, 3.0f));
        if (layer)
            layer->appendChild(new DebrisEmitter(DebrisEmitter::KIND_MIXED_METAL, 6, true, position, position.z, HALF_PI, 1.5f * PI,
                                                 100.0f, 300.0f, 0.75f, 1.0f, 1.0, 0.0));
        if (Sound* clang = findSoundResource(L"impactMetal1")) playSoundAt(clang, position, -0.25f, -0.25f);
        if (PlayField* field = playField()) field->shakeCamera(0.025f, 0.5f);
    });
}

void Safebox::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // The stage class has already handled the hit, killing or not. A killing hit ends here,
    // leaving the sound to the explosion.
    if (bDead || !acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* ricochets = findSoundGroupResource(L"ricochets"))
            playSoundAt(ricochets->pick(), hitPosition, -0.25f, 0.25f);
    });
}

void Safebox::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    PlayField* field = playField();
    serverOnly([&] {
        GameRoot* root = GameRoot::getCurrent();
        // Without a game the count is 0 and nothing is released.
        const int players = root ? root->countPlayers() : 0;
        // One copy of the position serves the whole loop, so with three players three satellites
        // start from the same spot.
        const Vector at = position;
        for (int i = 0; i < players; ++i) {
            // Kinds from the program-wide generator: the satellites are announced.
            Satellite* satellite = Satellite::createByType(randomSatelliteType(false));
            createInOrder(satellite, field ? field->getLayer(LAYER_SATELLITES) : nullptr,
                          [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
        }
    });
    presentationOnly([&] {
        if (OqaBase* effects = enemyEffectsLayer()) {
            if (isHighDetail())
                effects->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:0"), 20, position,
                                                            position.z, 0.0f, TWO_PI, 400.0f, 800.0f, 0.5f, 1.0f,
                                                            2.0f));
        }
        // The burning panels go to another layer than the sparks, and each layer is tested by
        // itself, so a missing one costs only its own effect.
        if (OqaBase* flashes = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr)
            flashes->appendChild(new FlamingDebrisEmitter(findTextureResource(L"debrisPanel"), 3, 0u, 0u,
                                                          0xff0080ffu, position, position.z, HALF_PI, 1.5f * PI,
                                                          200.0f, 400.0f, 0.5f, 1.0f, 1.0, 0.125, 0xff0080ffu,
                                                          0xff00ffffu, 0x80ffffffu));
        if (Sound* bang = findSoundResource(L"explosionMetalLarge")) playSoundAt(bang, position, -0.1f, 0.1f);
        // Both values are four times those of a stage change.
        if (field) field->shakeCamera(0.1f, 2.0f);
    });
}
