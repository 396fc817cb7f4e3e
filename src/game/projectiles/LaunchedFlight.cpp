/*
 * Runs the flight of a bird on behalf of the Bullet that holds it. This object keeps only the
 * speed, the spin and the feather timing; position, heading and the removal flag live in the
 * Bullet passed to each call, and what differs between birds comes in as a LaunchedKind. construct
 * sets the speed that tick flies with and serialize carries.
 */
#include "game/projectiles/LaunchedFlight.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SoundGroup.h"
#include "game/effects/FeatherParticle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"
#include "platform/ProgramRandom.h"

LaunchedFlight::LaunchedFlight() {
    // That is one to two full turns a second; a separate draw picks the direction.
    const float magnitude = TWO_PI + programRandomFraction() * TWO_PI;
    spinRate = programRandom() % 2 == 0 ? magnitude : -magnitude;
}

void LaunchedFlight::construct(ReceivedPacket* from, Bullet* bird, const LaunchedKind& kind, Vector where, float angle,
                               float newSpeed) {
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed},
                      L"A launched bird's position, angle or speed"))
        return;
    bird->setPlayerOwner(nullptr);
    bird->position = where;
    bird->updateVisuals();
    // The turn is the spin's.
    bird->heading = angle;
    bird->headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    speed = newSpeed;
    presentationOnly([&] {
        SoundGroup* cries = findSoundGroupResource(kind.cries);
        if (cries) playSoundAt(cries->pick(), where, 0.0f, 0.2f);
    });
}

void LaunchedFlight::serialize(Packet& packet) {
    float read = speed;
    packet.doHalf(&read);
    if (packet.bWriting || packet.hasError()) return;
    // The speed is checked in a copy, so a bad packet leaves the current one in use.
    if (!acceptFiniteState(packet, {read}, L"A launched bird's speed is not a finite number.")) return;
    speed = read;
}

void LaunchedFlight::tick(Bullet* bird, const LaunchedKind& kind, double delta) {
    flyStraight(bird, speed, delta);
    bool bGone = false;
    serverOnly([&] {
        // The hit is tested before sight, so a bird can still hurt in the tick in which it leaves
        // the screen.
        if (CollisionCircle* hit = firstPlayerCircleHit(bird->playField(), bird->position, kind.hitReach))
            bird->collide(hit);
        if (!bird->isVisible()) {
            bird->bDestroyRequested = true;
            bGone = true;
        }
    });
    if (bGone) return;
    clientOnly([&] {
        // Only the picture turns: heading is untouched, so a spin that differs between peers does
        // not bend the path.
        bird->rotation.z += spinRate * static_cast<float>(delta);
        bird->updateVisuals();
        if (isHighDetail()) shedFeathers(bird, kind, delta);
    });
}

void LaunchedFlight::shedFeathers(Bullet* bird, const LaunchedKind& kind, double delta) {
    featherTimer += delta;
    if (featherTimer < featherInterval) return;
    featherTimer = 0.0;
    // featherOdds must not be 0, since it divides. With odds of 10 and checks 0.05 seconds apart,
    // feathers come about every half second on average.
    if (programRandom() % kind.featherOdds != 0) return;
    PlayField* field = bird->playField();
    OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
    // One to three feathers, each thrown 25 to 50 units in a random direction of its own.
    const uint32_t count = 1 + programRandom() % 3;
    for (uint32_t i = 0; i < count && layer; ++i) {
        const float angle = TWO_PI * programRandomFraction();
        const float distance = 25.0f + 25.0f * programRandomFraction();
        layer->appendChild(new FeatherParticle(kind.featherType, bird->position, bird->position.z, angle, distance));
    }
}
