/*
 * Runs a small path-following enemy: a looping body animation, a push that fades after a hit, and
 * eyes that turn towards the local ship. The tick advances the navigator first, places the body at
 * its position plus the push, and only then aims the eyes relative to the body's rotation. Hits
 * feed the push that the next tick reads. Random looks come from the program's own generator,
 * while the speed of the droppings is a shared draw, so peers must make it equally often and in
 * the same order.
 */
#include "game/enemies/Chick.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SoundGroup.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Chick, 0x04f73d02u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Chick))

Chick::Chick() {
    bodyTexture = findTextureResource(L"chick");
    // A random start keeps chicks made together from animating in step. Peers need not agree on
    // it, so no shared draw is spent.
    animPhase = programRandomFraction();
    if (OQA && OQA->pResourceManager) eyes.pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"chickEyes:0", true));
    eyes.bDisabled = true;
    // The enemy's settings: key glow, droppings every 5 to 50 s, weak to corn.
    bMayCarryKey = true;
    keyGlowSize = 150.0f;
    minFireSeparation = 5.0;
    maxFireSeparation = 50.0;
    resistantMask = 0;
    vulnerableMask = DAMAGE_CORN;
}

// --- Set-up ------------------------------------------------------------------------

void Chick::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, scaleByPlanet(from, 50, 50), -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), 14.0f);
}

void Chick::netPostReplicate() {
    Enemy::netPostReplicate();
    points = scaleByPlanet(nullptr, 500, 50);
    // Power-ups grow likelier as the campaign goes on.
    const float p = enemyCampaignProgress();
    // The chance is 1 in 60 at progress 0, 1 in 45 at 0.5 and 1 in 30 at 1, where it meets the
    // fixed chance of the food below.
    setCarried(DROP_ATOM, 1, 1.0f / (60.0f - 30.0f * p));
    setCarried(DROP_GIFT, 1, 1.0f / (60.0f - 30.0f * p));
    setCarried(DROP_FOOD2, 1, 1.0f / 30.0f);
}

bool Chick::acceptsReplicated(ReceivedPacket* from) { return Enemy::acceptsReplicated(from) && acceptInGame(from); }

// --- Tick and drawing ----------------------------------------------------------------

int Chick::frameForPhase(float phase, int count) {
    // With 5 frames, phase 0.25 gives 0.25 * 2 * 4 = frame 2, phase 0.5 gives the last frame, 4,
    // and phase 0.75 is back at 2.
    const int frame = static_cast<int>(std::min(phase, 1.0f - phase) * 2.0f * static_cast<float>(count - 1));
    // For a count of 0 the upper bound would be -1, and std::clamp is undefined when its bounds
    // cross, so the bound is held at 0.
    return std::clamp(frame, 0, std::max(count - 1, 0));
}

void Chick::tick(double time, double delta) {
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);

    // The remainder keeps the phase below 1, as the frame choice expects: at 3 cycles per second a
    // delta of 0.1 takes 0.9 to 0.2.
    animPhase = std::fmod(animPhase + animRate * static_cast<float>(delta), 1.0f);
    if (nav) {
        // On the path, pushed by the last hit.
        const Vector where = nav->position + knockBack.value;
        const Vector turn(0.0f, 0.0f, nav->getFacing());
        showBody(&where, &turn);
    } else {
        showBody(nullptr, nullptr);
    }
    // The push eases only after the body has been placed, so the first tick after a hit shows it
    // at full strength.
    knockBack.tick(time, delta);

    if (bHasEyes)
        clientOnly([&] {
            // After the local player's ship; without one the eyes stay and
            // the next try is a quarter second away.
            if (time > nextLookTime) {
                float toShip = 0.0f;
                // The eyes are drawn in the chick's frame, so the body's turn is taken off the
                // world angle: a ship at 1.5 radians seen from a body turned by 0.5 gives 1.0.
                if (angleToLocalShip(position, &toShip)) eyeAngle.setTarget(toShip - rotation.z);
                nextLookTime = time + 0.25;
            }
            eyeAngle.tick(time, delta);
            placeEyes();
        });

    Enemy::tick(time, delta);
}

void Chick::showBody(const Vector* where, const Vector* turn) {
    const int frames = bodyTexture ? static_cast<int>(bodyTexture->skins.size()) : 0;
    Skin* body = frames > 0 ? bodyTexture->skins[static_cast<size_t>(frameForPhase(animPhase, frames))] : nullptr;
    if (where) {
        // Squashed by the animation.
        const float c = std::cos(TWO_PI * animPhase) * 0.03125f + 1.0f;
        // Width is multiplied and height divided by the same factor, which keeps the area
        // constant: c is 1.03125 at phase 0, wide and low, and 0.96875 at phase 0.5, narrow and
        // tall.
        const Vector size(baseScale * c, baseScale / c, 1.0f);
        setTransform(body, where, turn, &size, nullptr);
    } else if (body) {
        setTransform(body, nullptr, nullptr, nullptr, nullptr);
    }
}

void Chick::placeEyes() {
    // The pupils on a circle of radius 1 above the body's anchor.
    const Vector anchor = pSkin ? pSkin->origin : Vector();
    // The circle's centre lies 11 units along y from the anchor, so an angle of 0 puts the eyes at
    // (anchor.x + 1, anchor.y + 11).
    eyes.position = Vector(anchor.x + std::cos(eyeAngle.value), anchor.y + 11.0f + std::sin(eyeAngle.value), anchor.z);
    eyes.updateVisuals();
}

// Shows the current values without advancing the phase, the push or the eye angle. Unlike the tick
// it adds no push, because the position is taken as it stands.
void Chick::updateLook() {
    // The navigator's outputs come with its tick: the place and turn the
    // state carries stand.
    if (navigator.get()) {
        const Vector where = position;
        const Vector turn = rotation;
        showBody(&where, &turn);
    } else {
        showBody(nullptr, nullptr);
    }
    if (bHasEyes) clientOnly([&] { placeEyes(); });
}

void Chick::updateVisuals() {
    Enemy::updateVisuals();
    // The eyes are a separate renderable, so they need the chick's matrix handed over, and only
    // after the call above has brought it up to date.
    eyes.setMatrix(Xform);
}

void Chick::render() {
    Enemy::render();
    if (bHasEyes) eyes.render();
}

// --- Hits, death and droppings ---------------------------------------------------------

void Chick::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead) return;
    // A single NaN would pass through the push into the body's position on the following ticks.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // A jump away from the hit, easing back within a quarter second.
    const float k = enemyKnockBack(attacker, 10.0f);
    const Vector away = normalizeVector(position - hitPosition);
    // The unit direction times k replaces any push still fading, so quick hits do not add up. A
    // hit from the left with k = 10 starts at (10, 0, 0).
    knockBack.setValue(Vector(away.x * k, away.y * k, away.z * k));
    knockBack.setTarget(Vector(0.0f, 0.0f, 0.0f));
}

void Chick::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) {
            // A puff of yellow smoke with pale flashes.
            layer->appendChild(new SmokeEmitter(4, 0u, 0xff366d80u, 0xff6adbffu, nullptr, position, position.z, 5.0f,
                                                25.0f, 0.0f, TWO_PI, 1.0 / 3.0, 0.5, 0.5f, 1.0f, nullptr, nullptr));
            // One death in five leaves a small yellow feather.
            if (isHighDetail() && programRandom() % 5 == 0) {
                // These draws must stay off the shared generator: only peers that present effects
                // reach them, and the others would fall out of step.
                const float angle = TWO_PI * programRandomFraction();
                const float distance = 25.0f + 25.0f * programRandomFraction();
                layer->appendChild(new FeatherParticle(6, position, position.z, angle, distance));
            }
        }
        if (SoundGroup* cries = findSoundGroupResource(L"chickDies")) playSoundAt(cries->pick(), position, 0.0f, 0.2f);
    });
}

float Chick::drawDroppingsSpeed(ReceivedPacket* from) {
    // Exactly one shared draw per call. At progress 0 the speed is 75 to 85, at 0.5 it is 137.5 to
    // 147.5, and at 1 it is 200 to 210.
    return enemySharedRandom(from).getF(10.0f) + 75.0f + 125.0f * enemyCampaignProgress();
}

void Chick::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    PlayField* field = playField();
    const float angle = enemyDownAngle();
    // The object first, then the shared speed draw, as every peer does it.
    auto* droppings = new BulletDroppings();
    float speed = 0.0f;
    createInOrder<BulletDroppings>(
        droppings, field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr,
        [&](BulletDroppings* d) {
            speed = drawDroppingsSpeed(from);
            d->construct(where, where.z, angle, speed, 1.0f);
        });
    if (Sound* plop = findSoundResource(L"droppingsSound")) playSoundAt(plop, where, 0.0f, 0.25f);
}
