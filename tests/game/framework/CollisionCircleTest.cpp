/*
 * Checks the collision circle's hit tests against hand-placed circles, and the exact bytes its
 * calls and state take on the wire. The geometry tests set the world radius and the previous and
 * current centres directly, then query points, circles, beams and cones; sweeping tests use both
 * centres, static ones the current centre. The wire tests register objects under fixed UIDs on a
 * server, serialize into a network packet and compare the bytes, and the state is also read back
 * into a second circle.
 */
#include "game/framework/CollisionCircle.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameObject.h"
#include "support/RolePair.h"

namespace {

// A free circle placed by hand: radius, previous and current centre.
struct Placed {
    // Declared before the circles, so the engine is constructed first and, since members are
    // destroyed in reverse order, outlives both of them.
    Oqa engine{Oqa::BareTag{}};
    CollisionCircle circle;
    CollisionCircle target;

    // Writes the world values directly, so no owner, offset or scale has a part in the result.
    Placed(float r, Vector previous, Vector current) {
        circle.worldRadius = r;
        circle.previousPosition = previous;
        circle.worldPosition = current;
    }
};

}  // namespace

TEST(CollisionCircle, SweptTests) {
    struct Case {
        const char* name;
        float r;
        Vector previous, current;
        Vector point;
        float extra;
        bool bHit;
    };
    // Reach is the radius plus the extra, 6 in the short rows. From the centre (8, 0), the point
    // at -3 is 11 away and misses, though it is 3 from the previous centre; the point at 13.5 is
    // 5.5 away and hits. In the long rows reach is 5: the point at 3 is 5.33 from the last sample
    // at 8.33 and misses, since the previous position is not itself a sample.
    const Case cases[] = {
        // Under a diameter: only the current position counts.
        {"short move, target at the previous position", 5, {0, 0}, {8, 0}, {-3, 0}, 1, false},
        {"short move, target at the current position", 5, {0, 0}, {8, 0}, {13.5f, 0}, 1, true},
        // Radius 5 moved 25: samples at 25, 16.67 and 8.33.
        {"long move, target near the last sample", 5, {0, 0}, {25, 0}, {10, 0}, 0, true},
        {"long move, target at the previous position only", 5, {0, 0}, {25, 0}, {3, 0}, 0, false},
        {"long move, target between samples but within reach", 5, {0, 0}, {25, 0}, {20.5f, 0}, 0, true},
        // A point circle never sweeps, whatever the extra radius.
        {"radius 0, long move, target at the current position", 0, {0, 0}, {25, 0}, {25, 0}, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placed p(c.r, c.previous, c.current);
        EXPECT_EQ(p.circle.sweepHitsPoint(c.point, c.extra), c.bHit);
        // A target circle whose radius equals the extra must give the same answer as the point
        // test, so each row checks both entry points.
        p.target.worldPosition = c.point;
        p.target.worldRadius = c.extra;
        EXPECT_EQ(p.circle.sweepHitsCircle(&p.target), c.bHit);
    }
}

// The first argument is the squared distance: 625 means 25 units, and 25 / 10 + 1 = 3.5 truncates
// to 3.
TEST(CollisionCircle, SweepSampleCount) {
    // n = trunc(distance / diameter + 1), at most 1,024.
    EXPECT_EQ(CollisionCircle::sweepSamples(625.0f, 10.0f), 3);
    // A move of exactly one diameter already takes a second sample: 10 / 10 + 1 = 2.
    EXPECT_EQ(CollisionCircle::sweepSamples(100.0f, 10.0f), 2);
    EXPECT_EQ(CollisionCircle::sweepSamples(1.0e12f, 1.0e-6f), 1024);
    // The quotient here is far beyond the range of an int, and even of a float, so the cap has to
    // apply before the conversion to an integer.
    EXPECT_EQ(CollisionCircle::sweepSamples(FLT_MAX, FLT_MIN), 1024);
}

TEST(CollisionCircle, TinyCircleJumpingFarStopsAtTheCap) {
    // A circle of radius 1e-6 that jumps 1e6 units: 1,024 samples about 977
    // units apart, no overflow; the halfway sample hits, a point between
    // two samples does not.
    Placed p(1.0e-6f, {-1.0e6f, 0}, {0, 0});
    // Sample spacing is 1e6 / 1024 = 976.5625, so 512 steps back from the current centre land
    // exactly on -500000. The second point lies 400 from that sample and about 577 from its
    // neighbour, far outside the radius.
    EXPECT_TRUE(p.circle.sweepHitsPoint({-0.5e6f, 0}, 0.0f));
    EXPECT_FALSE(p.circle.sweepHitsPoint({-0.5e6f + 400.0f, 0}, 0.0f));
}

// Covers the beam test with and without the sweep, and with and without the distance being asked,
// which changes the answer. At (104, 4) the circle is entered at 104 - 3 = 101, past the length of
// 100: a miss when the distance is asked, a hit when it is not. For a crossing found by the sweep,
// the distance is that of the current centre, sqrt(50² + 10²) = 50.99, even though the beam is 48
// long.
TEST(CollisionCircle, BeamTests) {
    struct Case {
        const char* name;
        Vector previous, current;
        float length;
        bool bSweep;
        bool bAskDistance;
        bool bHit;
        float distance;  // when asked and hit
        float angle;     // when asked and hit
    };
    // Radius 5, beam from the origin along +x, half width 2.
    const Case cases[] = {
        {"more than r behind the origin", {-6, 0}, {-6, 0}, 100, false, true, false, 0, 0},
        {"origin inside the circle", {3, 0}, {3, 0}, 100, false, true, true, 0, PI},
        {"entry past the length, distance asked", {104, 4}, {104, 4}, 100, false, true, false, 0, 0},
        {"entry past the length, distance not asked", {104, 4}, {104, 4}, 100, false, false, true, 0, 0},
        // Entry 3 units before the centre (asin 0.8); the angle from the centre to it.
        {"entry within the length", {50, 4}, {50, 4}, 100, false, true, true, 47.0f, -2.2142975f},
        {"crossed the axis, sweep", {50, -10}, {50, 10}, 48, true, true, true, 50.990195f, PI},
        {"crossed the axis, no sweep", {50, -10}, {50, 10}, 48, false, true, false, 0, 0},
        {"beside the beam, sweep, not crossed", {50, 10}, {50, 10}, 100, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placed p(5, c.previous, c.current);
        float distance = -1.0f;
        float angle = -1.0f;
        // Distance and angle are asked for together or not at all; null pointers mean not asked.
        const bool bHit = p.circle.hitsBeam({0, 0}, 0.0f, c.length, 2.0f, c.bSweep,
                                            c.bAskDistance ? &distance : nullptr, c.bAskDistance ? &angle : nullptr);
        EXPECT_EQ(bHit, c.bHit);
        // The outputs are compared on a hit that asked for them; what a miss leaves in them is not
        // checked.
        if (bHit && c.bAskDistance) {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
            EXPECT_NEAR(angle, c.angle, 1e-3f);
        }
    }
}

// The aperture is the full angle, so the cone reaches 45 degrees to either side of the axis. The
// centre (10, 3) is at about 17 degrees and hits; (10, 20) is at about 63 and hits only through
// the sweep across the axis. A crossing does not count when either centre is behind the apex, as
// the second and last rows show.
TEST(CollisionCircle, ConeTests) {
    struct Case {
        const char* name;
        Vector previous, current;
        bool bSweep;
        bool bHit;
    };
    // Radius 1, apex at the origin along +x, aperture a quarter turn.
    const Case cases[] = {
        {"inside the aperture", {10, 3}, {10, 3}, false, true},
        {"behind the apex, crossed the axis", {-3, -1}, {-3, 1}, true, false},
        {"in front, crossed the axis, sweep", {10, -20}, {10, 20}, true, true},
        {"in front, crossed the axis, no sweep", {10, -20}, {10, 20}, false, false},
        {"previous position behind the apex", {-10, -20}, {10, 20}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placed p(1, c.previous, c.current);
        EXPECT_EQ(p.circle.hitsCone({0, 0}, 0.0f, PI / 2.0f, c.bSweep), c.bHit);
    }
}

// Touching is not overlapping: radii 5 + 5 at a distance of 10 miss, and 9.99 hits. The point test
// follows the same rule with its extra radius, 5 + 2 against 7.
TEST(CollisionCircle, StaticOverlapsAreStrict) {
    Placed p(5, {0, 0}, {0, 0});
    p.target.worldRadius = 5;
    p.target.worldPosition = {10, 0};
    EXPECT_FALSE(p.circle.overlaps(&p.target));
    p.target.worldPosition = {9.99f, 0};
    EXPECT_TRUE(p.circle.overlaps(&p.target));
    EXPECT_FALSE(p.circle.overlapsPoint({7, 0}, 2.0f));
    EXPECT_TRUE(p.circle.overlapsPoint({6.99f, 0}, 2.0f));
}

// Pins the byte layout of the calls. Vectors go out as x and y in little-endian half floats, so 1
// is 00 3C and the z of 9 is dropped. Signed integers carry six bits and a sign (0x40) in the
// first byte, then seven bits a byte, with 0x80 meaning more follow: -7 is 47, and 100 is A4 01. A
// null attacker is written as UID 0.
TEST(CollisionCircle, RecordsOnTheWire) {
    RolePair pair;
    CollisionCircle* circle = new CollisionCircle();
    GameObject* owner = new GameObject();
    GameController* controller = new GameController();
    RolePair::as(pair.server, [&] {
        // The UIDs are fixed because the expected bytes spell them out; each fits in one byte.
        pair.server->registerObject(circle, 0x50);
        pair.server->registerObject(owner, 0x51);
        pair.server->registerObject(controller, 0x52);
    });
    struct Case {
        const char* name;
        std::unique_ptr<RPC> record;
        std::vector<uint8_t> bytes;
    };
    Case cases[] = {
        {"attach", std::make_unique<CircleAttachRPC>(circle, owner, Vector(1, -2, 9), 5.0f),
         {0x50, 0x51, 0x00, 0x3C, 0x00, 0xC0, 0x00, 0x45}},
        {"setEnabled", std::make_unique<CircleSetEnabledRPC>(circle, true), {0x50, 0x01}},
        {"setPassive", std::make_unique<CircleSetPassiveRPC>(circle, false), {0x50, 0x00}},
        {"setPrimary", std::make_unique<CircleSetPrimaryRPC>(circle, true), {0x50, 0x01}},
        {"setDamageFactor", std::make_unique<CircleSetDamageFactorRPC>(circle, 0.5f), {0x50, 0x00, 0x38}},
        {"broadcastDamage",
         std::make_unique<CircleBroadcastDamageRPC>(circle, owner, -7, 0x41, true, Vector(3, 4, 0)),
         {0x50, 0x51, 0x47, 0x81, 0x01, 0x01, 0x00, 0x42, 0x00, 0x44}},
        {"broadcastDamage without attacker",
         std::make_unique<CircleBroadcastDamageRPC>(circle, nullptr, 100, 0, false, Vector(0, -1, 0)),
         {0x50, 0x00, 0xA4, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC}},
        // The area damage that the controller passes on: its type mask is a
        // signed integer too.
        {"damageAllEnemies",
         std::make_unique<GameControllerDamageAllEnemiesRPC>(controller, owner, 10000, 64u, Vector(3, 4, 0)),
         {0x52, 0x51, 0x90, 0x9C, 0x01, 0x80, 0x01, 0x00, 0x42, 0x00, 0x44}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet written(PACKET_NETWORK);
        c.record->netSerialize(written);
        EXPECT_EQ(std::vector<uint8_t>(written.buffer, written.buffer + written.usedLength()), c.bytes);
    }
}

// Pins the state layout, then reads it back. Unlike the damage factor call, which sends a half
// float, the state carries the factor as a full float.
TEST(CollisionCircle, StateOnTheWire) {
    RolePair pair;
    CollisionCircle* circle = new CollisionCircle();
    GameObject* owner = new GameObject();
    GameController* controller = new GameController();
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(circle, 0x50);
        pair.server->registerObject(owner, 0x51);
        pair.server->registerObject(controller, 0x52);
    });
    // The scale is not in the expected bytes; it matters on reading, where the world radius
    // becomes 5 * 2 = 10.
    owner->scale = Vector(2, 2, 1);
    circle->pOwner.set(owner);
    circle->bEnabled = false;
    circle->bPassive = true;
    circle->offset = Vector(1, 2, 3);
    circle->radius = 5;
    circle->damageFactor = 1.5f;
    circle->worldPosition = Vector(-1, 0.5f, 7);
    Packet written(PACKET_NETWORK);
    circle->netSerializeState(written);
    const std::vector<uint8_t> expected = {
        0x08,                    // bits: no children, enabled 0, primary 0, passive 1
        0x51,                    // owner
        0x00, 0x3C, 0x00, 0x40,  // offset 1, 2
        0x00, 0x45,              // radius 5
        0x00, 0x00, 0xC0, 0x3F,  // damage factor 1.5, raw
        0x00, 0xBC, 0x00, 0x38,  // centre -1, 0.5
    };
    EXPECT_EQ(std::vector<uint8_t>(written.buffer, written.buffer + written.usedLength()), expected);

    // A reader starts without motion, with the radius from its owner's scale.
    RolePair::as(pair.server, [&] {
        // Read under the server's role, so UID 0x51 resolves to the same owner object. The z parts
        // come back as 0, and the previous position equals the current one, so a first sweep has
        // no distance to cover.
        CollisionCircle twin;
        std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
        twin.netSerializeState(*reading);
        ASSERT_FALSE(reading->hasError());
        EXPECT_EQ(twin.pOwner.get(), owner);
        EXPECT_FALSE(twin.bEnabled);
        EXPECT_TRUE(twin.bPassive);
        EXPECT_EQ(twin.offset, Vector(1, 2, 0));
        EXPECT_EQ(twin.damageFactor, 1.5f);
        EXPECT_EQ(twin.worldPosition, Vector(-1, 0.5f, 0));
        EXPECT_EQ(twin.previousPosition, twin.worldPosition);
        EXPECT_EQ(twin.worldRadius, 10.0f);
    });
}
