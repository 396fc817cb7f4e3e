/*
 * Flies a plant's fruit along a path computed from its age. local_construct fixes the end points
 * and draws lifetime and sway from the shared generator; tick adds to the age and place works out
 * position and size afresh from it. Serializing the path values and the age lets a receiving peer
 * continue the same flight. The server ends the fruit when its lifetime is over.
 */
#include "game/collectibles/CollectiblePlantFruit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/collectibles/CollectiblePlantFruitRPCs.h"
#include "game/effects/EffectRandom.h"
#include "game/framework/PlayField.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectiblePlantFruit, 0x76ae666a, OQA_PARENT(Collectible),
                           OQA_LINK_FACTORY(CollectiblePlantFruit))

namespace {
// The flight eases out: 1 - (1 - t)^2.
constexpr int FRUIT_FLIGHT_CURVE = 3;
// World units per second the fruit sinks, and the sway's widest swing.
constexpr double FRUIT_SINK_SPEED = 64.0;
constexpr double FRUIT_SWAY_WIDTH = 16.0;
// The share of its life after which it starts to shrink.
constexpr double FRUIT_SHRINK_FROM = 0.85;
}  // namespace

CollectiblePlantFruit::CollectiblePlantFruit() {
    points = 5000;
    collisionSensitivity = 0.25f;
    pSkin = findSkin(L"cavePlant:5");
    rotation.z = randomUnit() * TWO_PI;
    updateVisuals();
}

void CollectiblePlantFruit::construct(uint32_t colour, const Vector& where, float angle, float distance) {
    // The record takes the colour last, while this method and the handler take it first.
    CollectiblePlantFruitConstructRPC::send(this, where, angle, distance, colour);
}

void CollectiblePlantFruit::local_construct(uint32_t colour, const Vector& where, float angle, float distance) {
    start = Vector(where.x, where.y, 0.0f);
    // From (50, 20), angle 0 and distance 100 end at (150, 20); the height given in where.z is
    // dropped.
    end = Vector(start.x + std::cos(angle) * distance, start.y + std::sin(angle) * distance, start.z);
    color = swapRedBlue(colour);
    // Three shared draws, in this order.
    PlayField* field = playField();
    if (NetRandom* random = field ? field->getSharedRandom() : nullptr) {
        // Lifetime comes out at 1 to 3 seconds and the sway at 2 to 4 radians per second. Without
        // a play field or generator the three fields keep their earlier values.
        duration = 1.0 + random->getF(2.0f);
        swayFrequency = 2.0 + random->getF(2.0f);
        swayPhase = random->getF(TWO_PI);
    }
    // Drawn at the start until the first tick places it.
    position = start;
    updateVisuals();
}

void CollectiblePlantFruit::place(double seconds) {
    Vector p;
    // Progress is the age in seconds, not a share of the lifetime: at 0.5 the eased flight has
    // covered three quarters of the way.
    interpolateVector(&p, start, end, FRUIT_FLIGHT_CURVE, static_cast<float>(seconds));
    // The sway widens over the fruit's life.
    const double ratio = duration > 0.0 ? std::clamp(seconds / duration, 0.0, 1.0) : 0.0;
    // Halfway through its life the swing reaches at most 8 units to either side.
    const double sway = FRUIT_SWAY_WIDTH * std::cos(swayFrequency * seconds + swayPhase) * ratio;
    const Vector where(static_cast<float>(p.x + sway), static_cast<float>(p.y - FRUIT_SINK_SPEED * seconds), p.z);
    // It shrinks to nothing over the last 15 % of its life.
    const double from = FRUIT_SHRINK_FROM * duration;
    // For a lifetime of 2 seconds shrinking starts at 1.7, so at 1.85 the fruit has half its size.
    // A zero lifetime skips the division.
    const double shrink = duration > 0.0 ? std::clamp((seconds - from) / (duration - from), 0.0, 1.0) : 0.0;
    const float size = static_cast<float>(1.0 - shrink);
    const Vector newScale(size, size, 1.0f);
    setTransform(nullptr, &where, nullptr, &newScale, nullptr);
}

void CollectiblePlantFruit::tick(double time, double delta) {
    elapsed += delta;
    // Clients go on placing the fruit past its lifetime until the server's removal arrives; the
    // clamps in place keep its size at zero.
    if (onServer() && elapsed > duration) {
        bDestroyRequested = true;
        return;
    }
    // Placed before the base tick, so the touch test there uses this step's position.
    place(elapsed);
    Collectible::tick(time, delta);
}

void CollectiblePlantFruit::local_collect(CollisionCircle* collector) {
    Collectible::local_collect(collector);
    if (onClient()) playSoundAt(findSound(L"plantCollect"), position, 0.0f, 0.0f);
}

void CollectiblePlantFruit::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    doHalfVectorUnrounded(packet, &start);
    doHalfVectorUnrounded(packet, &end);
    doHalfDoubleUnrounded(packet, &duration);
    doHalfDoubleUnrounded(packet, &swayFrequency);
    doHalfDoubleUnrounded(packet, &swayPhase);
    // The age travels too, so a peer that receives the fruit in mid-flight does not start it again
    // from the plant.
    doHalfDoubleUnrounded(packet, &elapsed);
    packet.doColor(&color);
}
