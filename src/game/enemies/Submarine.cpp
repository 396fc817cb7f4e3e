/*
 * Runs a submarine that is tied to a level object by its editor UID and moved by a navigator.
 * Construction and the reading of replicated state both resolve that UID into pEditorObject, which
 * tick then asks whether the boat is mirrored. An attack creates a torpedo and, where effects are
 * presented, sets recoil to 1; tick lets recoil fall and turns it into a tilt through launchTilt.
 * The inherited damage stage picks the picture and switches on the rocking in tick.
 */
#include "game/enemies/Submarine.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/ReceivedPacket.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/SubmarinePlacement.h"
#include "game/enemies/SubmarineRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletTorpedo.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(Submarine, hashClassName(L"Submarine"), OQA_PARENT(EnemyDamageStage),
                           OQA_LINK_FACTORY(Submarine))

Submarine::Submarine() {
    // Stages 0 and 1: showDamageStage uses the stage as a picture index and tick rocks the boat at
    // exactly 1, so a further stage would need a look at both.
    classprop_numDamageStages = 2;
    points = 8000;
    bMayCarryKey = true;
    keyGlowSize = 200.0f;
    // The first torpedo 1.25 x 10 s after the first tick.
    setAutofire(3, 0, 10.0, 10.0, 0.0, 1.0);
    setCarried(DROP_ATOM, 1, 0.05f);
    setCarried(DROP_GIFT, 1, 0.05f);
}

Renderable* Submarine::findEditorSubmarine(int32_t uid) {
    return asEnemyPlacement<SubmarinePlacement>(enemyMiscEditorObject(uid));
}

bool Submarine::isMirrored() const {
    const auto* editor = dynamic_cast<const SubmarinePlacement*>(pEditorObject.get());
    return editor && editor->isFlippedHorizontally();
}

// Two swings that shrink as r falls from 1 to 0: the cosine term is 0 at r = 1, 0.5 and 0, and 1
// at r = 0.75 and 0.25, where the tilt is 0.1875 and 0.0625 times g. It starts and ends at 0, so
// the boat does not jerk.
float Submarine::launchTilt(float r, float g) { return (std::cos(4.0f * PI * r + PI) * 0.5f + 0.5f) * g * r * 0.25f; }

void Submarine::local_construct(ReceivedPacket* from, int32_t uid) {
    Renderable* editor = findEditorSubmarine(uid);
    // An unknown UID ends here, before the base set-up, so no hit points are sent and no circle is
    // made for a boat without its editor object.
    if (!editor) {
        if (ReceivedPacket::refuse(from, L"a submarine's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
        return;
    }
    Enemy::local_construct(from);
    pEditorObject.set(editor);
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    CollisionCircle::create(this, Vector(), 25.0f);
}

void Submarine::tick(double time, double delta) {
    float angle = rotation.z;
    Vector at = position;
    // The navigator's facing replaces the angle read from rotation.z, which on clients still holds
    // the last tick's tilt and rocking; without this fresh start they would add up.
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        angle = nav->facing;
        at = nav->position;
    }
    const Vector size(isMirrored() ? -1.0f : 1.0f, 1.0f, 1.0f);
    clientOnly([&] {
        recoil.tick(time, delta);
        angle += launchTilt(recoil.value, size.x > 0.0f ? 1.0f : -1.0f);
        // The damaged boat rocks.
        if (damageStage == 1) angle += 0.1f * static_cast<float>(std::sin(8.0 * time));
    });
    const Vector turn(0.0f, 0.0f, angle);
    setTransform(nullptr, &at, &turn, &size, nullptr);
    Enemy::tick(time, delta);
}

void Submarine::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    const PlayField* field = playField();
    // The depth comes from the boat, not from the attack position, and the heading is PI whether
    // or not the boat is mirrored.
    createInOrder<BulletTorpedo>(new BulletTorpedo(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr,
                                 [&](BulletTorpedo* t) { t->construct(where, position.z, PI, TORPEDO_SPEED); });
    presentationOnly([&] {
        if (Sound* launch = findSoundResource(L"torpedoLaunch")) playSoundAt(launch, where, -0.1f, 0.1f);
        recoil.setValue(1.0f);
        recoil.setTarget(0.0f);
    });
}

void Submarine::showDamageStage() {
    Skin* skin = nullptr;
    // The clamp needs a non-empty list, as its upper bound would otherwise be -1. With a single
    // picture, stage 1 falls back to index 0.
    if (Texture* pictures = findTextureResource(L"submarine"); pictures && !pictures->skins.empty())
        skin =
            pictures
                ->skins[static_cast<size_t>(std::clamp<int32_t>(damageStage, 0, int32_t(pictures->skins.size()) - 1))];
    if (skin && skin != pSkin) setTransform(skin, nullptr, nullptr, nullptr, nullptr);
}

void Submarine::throwDebris() {
    if (OqaBase* effects = enemyEffectsLayer())
        effects->appendChild(new DebrisEmitter(DebrisEmitter::KIND_MIXED_METAL, 10, true, position, position.z, HALF_PI,
                                               1.5f * PI, 100.0f, 200.0f, 1.0f, 1.0f, 1.0, 0.0));
}

void Submarine::onDamageStageChanged() {
    presentationOnly([&] {
        throwDebris();
        if (Sound* clang = findSoundResource(L"impactMetal1")) playSoundAt(clang, position, 0.0f, 0.0f);
    });
}

void Submarine::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        if (OqaBase* effects = enemyEffectsLayer()) {
            effects->appendChild(new AirBubbleEmitter(50, 0xFFFFFFFFu, position, position.z, 10.0f, 100.0f, 0.0f,
                                                      TWO_PI, 0.5, 2.0, 4.0f, 6.0f));
            if (isHighDetail()) throwDebris();
            effects->appendChild(new SmokeEmitter(8, 0u, 0xffff8000u, 0xffffffffu, nullptr, position, position.z, 25.0f,
                                                  100.0f, 0.0f, TWO_PI, 1.0, 2.0, 1.0f, 2.0f, nullptr, nullptr));
        }
        if (Sound* bang = findSoundResource(L"explosionUnderwater")) playSoundAt(bang, position, -0.5f, -0.25f);
    });
}

void Submarine::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    int32_t uid = enemyEditorUID(pEditorObject.get());
    packet.doInt(&uid);
    // A writer is done once the UID is out. A reader goes on to resolve it, but not after an
    // error, when uid cannot be relied on.
    if (packet.bWriting || packet.hasError()) return;
    Renderable* editor = findEditorSubmarine(uid);
    if (!editor) {
        packet.setError(L"A submarine's editor UID is not in the level.");
        return;
    }
    pEditorObject.set(editor);
}
