/*
 * Moves a coin along a straight line until it is taken, drifts out of sight or runs out of time.
 * Every peer applies the drift, the server alone decides the removal, and clients alone spin the
 * coin. Values, frames, sound and counts come from CollectibleCoin, whose values start at 0, so
 * the type is shifted down by FIRST_TYPE before each check or lookup there.
 */
#include "game/collectibles/CollectibleFloatingCoin.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleFloatingCoinRPCs.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleFloatingCoin, 0xd8cecbdf, OQA_PARENT(Collectible),
                           OQA_LINK_FACTORY(CollectibleFloatingCoin))

namespace {
// Radians per second the coin turns on clients.
constexpr float FLOATING_COIN_TURN_RATE = 2.0f;
// Its types count the falling coin's values from 1.
constexpr int32_t FLOATING_COIN_VALUES = CollectibleFloatingCoin::LAST_TYPE - CollectibleFloatingCoin::FIRST_TYPE + 1;
}  // namespace

CollectibleFloatingCoin::CollectibleFloatingCoin() { pFrames = CollectibleCoin::findCoinFrames(this, &animationPhase); }

void CollectibleFloatingCoin::construct(int32_t type, const Vector& where, const Vector& newVelocity) {
    CollectibleFloatingCoinConstructRPC::send(this, type, where, newVelocity);
}

void CollectibleFloatingCoin::local_construct(int32_t type, Vector where, Vector newVelocity) {
    // The record's range refuses a peer's type at read.
    if (!acceptType(nullptr, type - FIRST_TYPE, FLOATING_COIN_VALUES)) return;
    coinType = type;
    placeAt(where);
    // A slow drift is raised to the least speed; none stays none.
    velocity = newVelocity;
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // Scaling keeps the direction: (3, 4, 0) has speed 5, so it is doubled to (6, 8, 0). The test
    // for more than 0 also keeps a resting coin from dividing by zero.
    if (speed > 0.0f && speed < MIN_SPEED) velocity = velocity * (MIN_SPEED / speed);
    // Presentation only: each peer turns it its own way.
    rotation.z = programRandomFraction() * TWO_PI;
    updateVisuals();
    CollectibleCoin::countSpawned();
}

void CollectibleFloatingCoin::netPostReplicate() {
    Collectible::netPostReplicate();
    // The unconstructed type 4 becomes 3 here and fails against a count of 3, before it can index
    // the tables.
    if (!acceptType(nullptr, coinType - FIRST_TYPE, FLOATING_COIN_VALUES)) return;
    CollectibleCoin::applyValue(this, coinType - FIRST_TYPE);
}

bool CollectibleFloatingCoin::acceptsReplicated(ReceivedPacket* from) {
    return Collectible::acceptsReplicated(from) && acceptType(from, coinType - FIRST_TYPE, FLOATING_COIN_VALUES);
}

void CollectibleFloatingCoin::tick(double time, double delta) {
    Collectible::tick(time, delta);
    drift(velocity, delta);
    if (onServer()) {
        removeWhenGone(velocity);
        // Only the server counts this down and it is not part of the state, so a client's copy
        // stays at its starting value.
        lifetime -= delta;
        if (lifetime < 0.0) bDestroyRequested = true;
    }
    if (onClient()) {
        animateFrames(pFrames, &animationPhase, delta);
        rotation.z += FLOATING_COIN_TURN_RATE * static_cast<float>(delta);
        // The drift refreshed the transform before the turn changed, so it is refreshed again.
        updateVisuals();
    }
}

void CollectibleFloatingCoin::local_collect(CollisionCircle* collector) {
    Collectible::local_collect(collector);
    CollectibleCoin::rewardCollect(position);
}

void CollectibleFloatingCoin::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&coinType);
    if (!packet.bWriting && (coinType < FIRST_TYPE || coinType > LAST_TYPE)) packet.setError(L"Unknown type.");
    // Reader and writer share this order: type, then velocity. Only x and y travel.
    doHalfVectorUnrounded(packet, &velocity);
}
