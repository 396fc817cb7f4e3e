// The corn cob in a local game: made alike on both peers, pushed and spun by
// every hit without harm, bouncing off the field's edges, heating near the
// top, cooling near the bottom and popping into 32 popcorn pieces for the
// player who hit it last.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CornRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/CornRPCs.h"
#include "engine/gfx/MathConstants.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/collectibles/CollectiblePopcornCrumb.h"
#include "game/effects/ExpandingRing.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/ResourceLookup.h"
#include "game/session/GameClient.h"
#include "support/RolePair.h"

namespace {

// A plain shot's damage type.
constexpr int32_t PLAIN_SHOT = 0x40;

// The server hits the cob with a shot from the shooter at a point.
void shoot(CornRig& c, Corn* corn, GameObject* shooter, const Vector& at, int32_t type = PLAIN_SHOT) {
    c.rig.onServer([&] { corn->takeDamage(nullptr, shooter, 100, type, false, nullptr, at); });
}

}  // namespace

TEST(Corn, MadeAlikeOnBothPeers) {
    CornRig c;
    // The field of the logical 800 x 480 at zoom 1.
    ASSERT_EQ(c.rect()[0], -400.0f);
    ASSERT_EQ(c.rect()[1], 240.0f);
    ASSERT_EQ(c.rect()[2], 400.0f);
    ASSERT_EQ(c.rect()[3], -240.0f);
    Corn* corn = c.makeCorn(Vector(-100.0f, 20.0f), 50.0f, PI, 0.75f, 0.5f);
    c.rig.step(3);
    Corn* twin = c.rig.twinOnClient(corn);
    ASSERT_NE(twin, nullptr);
    for (Corn* copy : {corn, twin}) {
        EXPECT_EQ(copy->hitPoints, 1000);
        EXPECT_EQ(static_cast<uint32_t>(copy->immuneMask), 0xFFFFFEFFu);
        EXPECT_EQ(copy->points, 10000);
        EXPECT_TRUE(copy->bCountedInStatistics);
        EXPECT_TRUE(copy->bBlocksWaveEnd);
        EXPECT_FLOAT_EQ(copy->scale.x, 0.75f);
        EXPECT_EQ(copy->heatRate, 0.5f);
        EXPECT_GE(copy->spin, -PI / 8.0f);
        EXPECT_LT(copy->spin, PI / 8.0f);
        EXPECT_NEAR(copy->velocity.x, -50.0f, 0.05f);
        EXPECT_NEAR(copy->velocity.y, 0.0f, 0.05f);
        const std::vector<CollisionCircle*> circles = liveCircles(copy);
        ASSERT_EQ(circles.size(), 4u);
        const float xs[4] = {-68.0f, -26.0f, 16.0f, 58.0f};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(circles[i]->offset, Vector(xs[i], 0.0f));
            EXPECT_EQ(circles[i]->radius, 22.0f);
        }
    }
    EXPECT_EQ(twin->rotation.z, corn->rotation.z);
    EXPECT_EQ(twin->spin, corn->spin);
    EXPECT_TRUE(c.rig.inLockStep());
}

TEST(Corn, HitsPushSpinAndNameTheShooter) {
    struct Case {
        const char* name;
        Vector before;
        Vector hit;
        float heading;
        Vector after;
        float spinChange;
    };
    // The cob stands at the origin; a shot's heading is its direction of travel.
    const Case cases[] = {
        {"along the line through the centre", {100, 0}, {-10, 0}, 0.0f, {250, 0}, 0.0f},
        {"grazing the top", {100, 0}, {0, 10}, 0.0f, {100, 0}, -1.0f},
        {"grazing the bottom", {100, 0}, {0, -10}, 0.0f, {100, 0}, 1.0f},
        {"slowed to below 75", {100, 0}, {10, 0}, PI, {-75, 0}, 0.0f},
        {"sped to above 256", {200, 0}, {-10, 0}, 0.0f, {256, 0}, 0.0f},
        {"from below, straight up", {0, 100}, {0, -10}, HALF_PI, {0, 250}, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        Corn* corn = c.makeCorn(Vector(0.0f, 0.0f));
        GameObject* shooter = c.makeShooter(k.heading);
        c.rig.step(3);
        Corn* twin = c.rig.twinOnClient(corn);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->lastHitter.get(), nullptr);
        const float spinBefore = corn->spin;
        c.rig.onServer([&] { corn->velocity = k.before; });
        shoot(c, corn, shooter, k.hit);
        EXPECT_EQ(corn->velocity, k.after);
        EXPECT_NEAR(corn->spin - spinBefore, k.spinChange, 2e-3f);
        c.rig.step(1);
        for (Corn* copy : {corn, twin}) {
            EXPECT_EQ(copy->hitPoints, 1000);
            EXPECT_EQ(copy->lastHitter.get(), copy == corn ? c.player() : c.rig.twinOnClient(c.player()));
        }
        EXPECT_EQ(twin->velocity, corn->velocity);
        EXPECT_EQ(twin->spin, corn->spin);
        EXPECT_EQ(twin->cornPosition, corn->cornPosition);
        EXPECT_TRUE(c.rig.inLockStep());
    }
}

TEST(Corn, SpinIsClampedToPi) {
    CornRig c;
    Corn* corn = c.makeCorn(Vector(0.0f, 0.0f));
    GameObject* shooter = c.makeShooter(0.0f);
    c.rig.step(3);
    for (int i = 0; i < 6; ++i) shoot(c, corn, shooter, Vector(0.0f, 10.0f));
    EXPECT_NEAR(corn->spin, -PI, 2e-3f);
    c.rig.step(1);
    EXPECT_EQ(c.rig.twinOnClient(corn)->spin, corn->spin);
}

TEST(Corn, BounceFlipsOneComponent) {
    struct Case {
        const char* name;
        Vector at;
        float heading;
        Vector after;
    };
    const Case cases[] = {
        {"right edge", {399, 0}, 0.0f, {-100, 0}},
        {"left edge", {-399, 0}, PI, {100, 0}},
        {"top edge", {0, 239}, HALF_PI, {0, -100}},
        {"bottom edge", {0, -239}, -HALF_PI, {0, 100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        Corn* corn = c.makeCorn(k.at, 100.0f, k.heading);
        c.rig.step(4);
        Corn* twin = c.rig.twinOnClient(corn);
        ASSERT_NE(twin, nullptr);
        for (Corn* copy : {corn, twin}) {
            EXPECT_NEAR(copy->velocity.x, k.after.x, 0.1f);
            EXPECT_NEAR(copy->velocity.y, k.after.y, 0.1f);
            // The other component keeps its sign.
            EXPECT_EQ(std::signbit(copy->velocity.x) != std::signbit(k.after.x), false) << copy->velocity.x;
        }
        EXPECT_EQ(twin->velocity, corn->velocity);
        EXPECT_EQ(twin->cornPosition, corn->cornPosition);
    }
}

TEST(Corn, HeatRisesAboveFallsBelowHoldsBetween) {
    struct Case {
        const char* name;
        float y;
        float heatBefore;
        float heatAfter;
    };
    // Heat rate 0.5 for one second.
    const Case cases[] = {
        {"above y 144", 200.0f, 0.0f, 0.5f},       {"just above 144", 145.0f, 0.25f, 0.75f},
        {"between", 0.0f, 0.3f, 0.3f},             {"at the upper band's edge", 143.0f, 0.3f, 0.3f},
        {"just above -144", -143.0f, 0.3f, 0.3f},  {"below -144", -200.0f, 0.8f, 0.3f},
        {"cooled to nothing", -200.0f, 0.25f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        Corn* corn = c.makeCorn(Vector(0.0f, k.y), 0.0f, 0.0f, 1.0f, 0.5f);
        c.rig.step(2);
        Corn* twin = c.rig.twinOnClient(corn);
        ASSERT_NE(twin, nullptr);
        corn->heat = k.heatBefore;
        twin->heat = k.heatBefore;
        c.rig.step(50);
        EXPECT_NEAR(corn->heat, k.heatAfter, 1e-4f);
        EXPECT_EQ(twin->heat, corn->heat);
    }
}

TEST(Corn, ColourFollowsTheHeat) {
    struct Case {
        float heat;
        uint32_t colour;
    };
    const Case cases[] = {{0.0f, 0xFFFFFFFFu}, {0.5f, 0xFF7F7FFFu}, {1.0f, 0xFF0000FFu}};
    for (const Case& k : cases) EXPECT_EQ(Corn::colourAt(k.heat), k.colour) << k.heat;
    CornRig c;
    Corn* corn = c.makeCorn(Vector(0.0f, 0.0f));
    c.rig.step(2);
    Corn* twin = c.rig.twinOnClient(corn);
    corn->heat = 0.5f;
    twin->heat = 0.5f;
    c.rig.step(1);
    EXPECT_EQ(corn->color, 0xFF7F7FFFu);
    EXPECT_EQ(twin->color, 0xFF7F7FFFu);
}

// A host that sends the cob's death again, or many times in one payload,
// gets one pop on the client: 32 pieces.
TEST(Corn, RepeatedDeathCallsPopOnce) {
    for (int copies : {2, 50}) {
        SCOPED_TRACE(copies);
        CornRig c;
        Corn* corn = c.makeCorn(Vector(-300.0f, 200.0f), 0.0f, 0.0f, 1.0f, 0.5f);
        c.rig.step(3);
        Packet hostile(PACKET_NETWORK);
        c.rig.onServer([&] {
            for (int i = 0; i < copies; ++i) {
                CornOnDeathRPC call(corn, nullptr);
                c.rig.server->queueRPC(&call, &hostile);
            }
        });
        EXPECT_TRUE(RolePair::deliver(hostile, c.rig.client));
        EXPECT_EQ(c.rig.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.clientController()).size(), 32u);
    }
}

TEST(Corn, PopsForTheLastHittersPlayerByDifficulty) {
    struct Case {
        const char* name;
        int32_t difficulty;
        bool bHit;
        int32_t points;
    };
    const Case cases[] = {
        {"easy", 0, true, 10000},  {"medium", 1, true, 30000},        {"hard", 2, true, 90000},
        {"never hit", 0, false, 0}, {"never hit, hard", 2, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        c.setDifficulty(k.difficulty);
        // Far from the ship, so that no piece is caught meanwhile.
        Corn* corn = c.makeCorn(Vector(-300.0f, 200.0f), 0.0f, 0.0f, 1.0f, 0.5f);
        GameObject* shooter = c.makeShooter(HALF_PI);
        const int32_t uid = corn->objectUID;
        // A shot along the centre from below while the cob stands: it flies
        // up at 150 and is stopped again before it moves.
        if (k.bHit) {
            shoot(c, corn, shooter, Vector(-300.0f, 190.0f));
            c.rig.onServer([&] { corn->velocity = Vector(); });
        }
        PlayerInfo* player = c.player();
        const int32_t scoreBefore = player->score;
        // 0.01 heat a frame: full after 100 frames, popped in the next.
        c.rig.step(95);
        EXPECT_NE(c.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(player->score, scoreBefore);
        int frames = 0;
        while (c.rig.server->lookupObject(uid) && frames < 10) {
            c.rig.step(1);
            ++frames;
        }
        EXPECT_EQ(c.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(c.rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(player->score - scoreBefore, k.points);
        EXPECT_EQ(c.rig.twinOnClient(player)->score, player->score);
        EXPECT_TRUE(c.rig.inLockStep(false));
        // 32 popcorn pieces, 8 at each circle; the client, which ran the
        // call before its own frame, is a frame ahead: its places of this
        // frame are the server's of the next, bit for bit.
        const std::vector<Vector> ahead = piecePlaces<CollectiblePopcorn>(c.rig.clientController());
        EXPECT_EQ(ahead.size(), 32u);
        for (CollectiblePopcorn* piece : CornRig::inLayer<CollectiblePopcorn>(c.rig.serverController(), LAYER_COLLECTIBLES)) {
            EXPECT_EQ(dynamic_cast<CollectiblePopcornCrumb*>(piece), nullptr);
            EXPECT_EQ(piece->points, 1000);
        }
        c.rig.step(1);
        EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.serverController()), ahead);
    }
}

TEST(Corn, BottomFifthFloorOnBothPeers) {
    // Slow upward drift against the right edge in the bottom fifth: the
    // bounce's motion has a vertical speed of at least 10 on both peers,
    // and the peers go on at the same places.
    CornRig c;
    Corn* corn = c.makeCorn(Vector(399.0f, -200.0f), 100.0f, 0.02f);
    c.rig.step(1);
    Corn* twin = c.rig.twinOnClient(corn);
    ASSERT_NE(twin, nullptr);
    ASSERT_GT(corn->velocity.y, 0.0f);
    ASSERT_LT(corn->velocity.y, 10.0f);
    ASSERT_GT(corn->velocity.x, 0.0f);
    c.rig.step(1);
    ASSERT_LT(corn->velocity.x, 0.0f);
    for (Corn* copy : {corn, twin}) EXPECT_EQ(copy->velocity.y, 10.0f);
    for (int frame = 0; frame < 20; ++frame) {
        c.rig.step(1);
        ASSERT_EQ(twin->cornPosition, corn->cornPosition) << frame;
        ASSERT_EQ(twin->velocity, corn->velocity) << frame;
    }
    EXPECT_TRUE(c.rig.inLockStep());
}

TEST(Corn, LateJoinerToHalfPrecision) {
    CornRig c;
    Corn* corn = c.makeCorn(Vector(-100.0f, 180.0f), 60.0f, 0.3f, 0.8f, 0.5f);
    GameObject* shooter = c.makeShooter(0.0f);
    c.rig.step(3);
    shoot(c, corn, shooter, corn->cornPosition + Vector(-10.0f, 3.0f));
    c.rig.step(20);
    GameClient* late = c.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Corn>(late, corn->objectUID);
    ASSERT_NE(joined, nullptr);
    // The joiner's copy was read while the server stepped on.
    EXPECT_EQ(joined->lastHitter.get(), GameRig::twin<PlayerInfo>(late, c.player()->objectUID));
    EXPECT_NEAR(joined->heatRate, 0.5f, 1e-3f);
    EXPECT_GT(joined->heat, 0.0f);
    EXPECT_NEAR(joined->heat, corn->heat, 0.05f);
    EXPECT_NEAR(joined->spin, corn->spin, 2e-3f);
    EXPECT_NEAR(joined->cornPosition.x, corn->cornPosition.x, 0.5f);
    EXPECT_NEAR(joined->cornPosition.y, corn->cornPosition.y, 0.5f);
    EXPECT_NEAR(joined->velocity.x, corn->velocity.x, 0.25f);
    EXPECT_NEAR(joined->velocity.y, corn->velocity.y, 0.25f);
    EXPECT_EQ(joined->hitPoints, 1000);
    EXPECT_EQ(liveCircles(joined).size(), 4u);
    EXPECT_TRUE(GameRig::sameTrees(*c.rig.server, *late, false));
}

TEST(Corn, MotionRecordRunsOnClientsAlone) {
    Oqa engine{Oqa::BareTag{}};
    CornSetMotionRPC call;
    EXPECT_FALSE(call.bRunsOnServer);
    EXPECT_TRUE(call.bRunsOnClients);
    EXPECT_FALSE(call.bCallableFromClient);
    EXPECT_EQ(call.getTargetClass(), &Corn::classRecord);
}
