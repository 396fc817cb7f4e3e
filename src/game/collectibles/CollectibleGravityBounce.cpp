/*
 * Moves falling pick-ups by integrating gravity on each peer and lets the server decide bounces
 * and removal. tick turns the scroll angle into a gravity direction and a floor side, updates
 * velocity and then position. On the server, bouncing kinds are tested against terrain first and
 * walls second, and one record with the corrected position and velocity goes out for the step.
 * Non-bouncing kinds are only tested for having left the view. throwRandomly gives derived classes
 * their starting velocity from the shared generator.
 */
#include "game/collectibles/CollectibleGravityBounce.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/collectibles/CollectibleGravityBounceRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleGravityBounce, 0x92941c04, OQA_PARENT(Collectible),
                           OQA_LINK_FACTORY(CollectibleGravityBounce))

namespace {
// Slower than this across the floor after a bounce: the pick-up has come to rest.
constexpr float GRAVITY_BOUNCE_REST_SPEED = 50.0f;
}  // namespace

float CollectibleGravityBounce::gravityAngle(float scrollAngle) {
    float g = std::fmod(scrollAngle + PI, TWO_PI);
    // fmod keeps the sign of its input: a scroll angle of -1.5pi gives -0.5pi, which becomes
    // 1.5pi, and orientationOf calls that DOWN.
    if (g < 0.0f) g += TWO_PI;
    return g;
}

// Each side owns a quarter turn centred on its axis, open at the lower bound and closed at the
// upper. RIGHT is the fallthrough because its quarter wraps through zero; exactly pi/4 is still
// RIGHT.
CollectibleGravityBounce::Orientation CollectibleGravityBounce::orientationOf(float g) {
    if (g > 5.0f * QUARTER_PI && g <= 7.0f * QUARTER_PI) return DOWN;
    if (g > 3.0f * QUARTER_PI && g <= 5.0f * QUARTER_PI) return LEFT;
    if (g > QUARTER_PI && g <= 3.0f * QUARTER_PI) return UP;
    return RIGHT;
}

void CollectibleGravityBounce::tick(double time, double delta) {
    Collectible::tick(time, delta);
    PlayField* field = playField();
    if (!field) return;
    // Gravity against the scroll direction, on every peer alike.
    const float g = gravityAngle(field->getScrollAngle());
    const Orientation floor = orientationOf(g);
    // The scroll speed factor scales the pull: 256 at a factor of 0.5 accelerates by 128 units per
    // second squared.
    const float a = gravity * field->getScrollSpeedFactor();
    const float t = static_cast<float>(delta);
    // Velocity changes before drift uses it, so the step already moves at the new speed.
    velocity.x += std::cos(g) * a * t;
    velocity.y += std::sin(g) * a * t;
    drift(velocity, delta);
    // Bounces and removal are the server's; clients follow its calls.
    if (!onServer() || bDestroyRequested) return;
    if (!bBounce) {
        server_removeWhenFallenOut(floor);
        return;
    }
    bool bBounced = false;
    // A terrain hit has already reflected the velocity here, and the loss then leaves three
    // quarters of it: 200 becomes 150. The wall tests below see this new velocity.
    if (checkTerrainBounces(position)) {
        velocity = velocity * 0.75f;
        bBounced = true;
    }
    if (server_bounceOffWalls(floor)) bBounced = true;
    // Not sent when a floor hit has just ended the pick-up.
    if (bBounced && !bDestroyRequested) setPositionAndVelocity(position, velocity);
}

bool CollectibleGravityBounce::server_bounceOffWalls(Orientation floor) {
    PlayField* field = playField();
    const float* rect = field->getVisibleRect();
    const float ground = field->getGroundLevel();
    bool bBounced = false;
    // The floor takes half the speed across it and half of the rest; too
    // slow afterwards and the pick-up is gone. A side wall reflects.
    auto hit = [&](float* across, float* other1, float* other2, bool bFloor) {
        bBounced = true;
        if (!bFloor) {
            *across = -*across;
            return;
        }
        *across = -0.5f * *across;
        *other1 *= 0.5f;
        *other2 *= 0.5f;
        // Landing at 80 leaves 40 and ends the pick-up; landing at 100 leaves exactly 50, so it
        // bounces on.
        if (std::fabs(*across) < GRAVITY_BOUNCE_REST_SPEED) bDestroyRequested = true;
    };
    Vector& v = velocity;
    // The first condition skips the edge opposite the floor, which stays open. The velocity test
    // demands outward motion, so a pick-up still outside after its bounce is not turned round
    // again.
    if (floor != RIGHT && position.x < rect[0] && v.x < 0.0f) hit(&v.x, &v.y, &v.z, floor == LEFT);
    if (floor != LEFT && position.x > rect[2] && v.x > 0.0f) hit(&v.x, &v.y, &v.z, floor == RIGHT);
    if (floor != DOWN && position.y > rect[1] && v.y > 0.0f) hit(&v.y, &v.x, &v.z, floor == UP);
    // The lower wall is the ground level, not the bottom of the visible rectangle.
    if (floor != UP && position.y < ground && v.y < 0.0f) hit(&v.y, &v.x, &v.z, floor == DOWN);
    return bBounced;
}

void CollectibleGravityBounce::server_removeWhenFallenOut(Orientation floor) {
    PlayField* field = playField();
    // The caller has already checked that a play field exists. Unlike the wall tests, those below
    // also count zero speed as leaving.
    if (isVisible()) return;
    const float* rect = field->getVisibleRect();
    const Vector& p = position;
    const Vector& v = velocity;
    // Thrown out over the open edge, it falls back.
    if ((floor != RIGHT && p.x < rect[0] && v.x <= 0.0f) || (floor != LEFT && p.x > rect[2] && v.x >= 0.0f) ||
        (floor != DOWN && p.y > rect[1] && v.y >= 0.0f) || (floor != UP && p.y < rect[3] && v.y <= 0.0f))
        bDestroyRequested = true;
}

bool CollectibleGravityBounce::checkTerrainBounces(const Vector& point) {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    // Writes the reflected velocity straight into the member; the caller applies the speed loss
    // and sends the result.
    return Scenery::of(playField()).bounceOffTerrain(point, &velocity);
}

void CollectibleGravityBounce::throwRandomly() {
    PlayField* field = playField();
    NetRandom* random = field ? field->getSharedRandom() : nullptr;
    if (!random) return;
    // Separate statements fix the order of the two shared draws, which must match on each peer. A
    // speed draw of 50 gives 150 units per second.
    const float angle = random->getF(TWO_PI);
    const float speed = 100.0f + random->getF(200.0f);
    velocity = Vector(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
}

void CollectibleGravityBounce::construct(const Vector& newVelocity) {
    CollectibleGravityBounceConstructRPC::send(this, newVelocity);
}

void CollectibleGravityBounce::setPositionAndVelocity(const Vector& newPosition, const Vector& newVelocity) {
    CollectibleGravityBounceSetPositionAndVelocityRPC::send(this, newPosition, newVelocity);
}

void CollectibleGravityBounce::local_construct(Vector newVelocity) { velocity = newVelocity; }

void CollectibleGravityBounce::local_setPositionAndVelocity(Vector newPosition, Vector newVelocity) {
    // Replaces the position the peer worked out for itself, so drift since the last record is
    // discarded.
    position = newPosition;
    updateVisuals();
    velocity = newVelocity;
}

void CollectibleGravityBounce::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    doHalfVectorUnrounded(packet, &velocity);
}
