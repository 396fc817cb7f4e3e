// The corn firework in a local game: it flies its path on every peer,
// trailing glints on the clients; armed after its first second, it bursts
// into 32 popcorn pieces at the path's end without points, or at once with
// points when shot down; the boss's minion bursts into crumbs of 1 point.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CornRig.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "fx/GlintEffect.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/collectibles/CollectiblePopcornCrumb.h"
#include "game/effects/ExpandingRing.h"
#include "game/enemies/CornFireworkMinion.h"
#include "game/enemies/CornFireworkRPCs.h"
#include "game/session/GameClient.h"
#include "support/RolePair.h"

namespace {

constexpr int32_t FIREWORK_PLAIN_SHOT = 0x40;

// The server shoots the firework down with one hit, far more than its hit
// points at any difficulty.
void shootDown(CornRig& c, CornFirework* f, GameObject* shooter) {
    c.rig.onServer([&] { f->takeDamage(nullptr, shooter, 100000, FIREWORK_PLAIN_SHOT, false, nullptr, f->position); });
}

// Steps until the firework is gone from the server (at most `limit` frames);
// the number of frames taken.
int stepUntilGone(CornRig& c, int32_t uid, int limit) {
    int frames = 0;
    while (c.rig.server->lookupObject(uid) && frames < limit) {
        c.rig.step(1);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(CornFirework, KindsMadeAlikeOnBothPeers) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t points;
        bool bCounted;
    };
    const Case cases[] = {{"firework", false, 6000, true}, {"minion", true, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        CornFirework* f = k.bMinion ? c.makeFirework<CornFireworkMinion>(Vector(-200, 0), Vector(200, 0), 2.0, 0.75f, 45.0f)
                                    : c.makeFirework(Vector(-200, 0), Vector(200, 0), 2.0, 0.75f, 45.0f);
        c.rig.step(3);
        CornFirework* twin = c.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        for (CornFirework* copy : {f, twin}) {
            EXPECT_EQ(copy->hitPoints, 3000);
            EXPECT_EQ(copy->points, k.points);
            EXPECT_EQ(copy->bCountedInStatistics, k.bCounted);
            EXPECT_TRUE(copy->bBlocksWaveEnd);
            EXPECT_EQ(copy->immuneMask, 0);
            EXPECT_EQ(copy->scale.x, 0.75f);
            EXPECT_EQ(copy->explosionSize, 45.0f);
            EXPECT_EQ(copy->targetPosition, Vector(200, 0));
            EXPECT_EQ(copy->state, CornFirework::STATE_LAUNCHED);
            const std::vector<CollisionCircle*> circles = liveCircles(copy);
            ASSERT_EQ(circles.size(), 4u);
            const float xs[4] = {-68.0f, -26.0f, 16.0f, 58.0f};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(circles[i]->offset, Vector(xs[i], 0.0f));
                EXPECT_EQ(circles[i]->radius, 22.0f);
            }
        }
        EXPECT_EQ(twin->position, f->position);
        EXPECT_TRUE(c.rig.inLockStep());
    }
}

TEST(CornFirework, ShortPathWaitsForTheArmingThenBurstsWithoutPoints) {
    CornRig c;
    CornFirework* f = c.makeFirework(Vector(-200, 50), Vector(0, 100), 0.4);
    const int32_t uid = f->objectUID;
    PlayerInfo* player = c.player();
    const int32_t scoreBefore = player->score;
    // 0.6 s: the path ended at 0.4 s; it waits where the path left it.
    c.rig.step(30);
    CornFirework* twin = c.rig.twinOnClient(f);
    ASSERT_NE(twin, nullptr);
    for (CornFirework* copy : {f, twin}) {
        EXPECT_EQ(copy->position, Vector(0, 100));
        EXPECT_EQ(copy->state, CornFirework::STATE_LAUNCHED);
    }
    EXPECT_TRUE(CornRig::inLayer<CollectiblePopcorn>(c.rig.serverController(), LAYER_COLLECTIBLES).empty());
    // Armed at 1 s, then burst: within a few frames of 20 ms past 0.6 s.
    const int frames = stepUntilGone(c, uid, 40);
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 23);
    EXPECT_EQ(c.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(c.rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(player->score, scoreBefore);
    EXPECT_EQ(c.rig.twinOnClient(player)->score, scoreBefore);
    EXPECT_TRUE(c.rig.inLockStep(false));
    // 32 popcorn pieces under the same UIDs; the client, which ran the burst
    // before its own frame, is a frame ahead: its places of this frame are
    // the server's of the next, bit for bit.
    const std::vector<Vector> ahead = piecePlaces<CollectiblePopcorn>(c.rig.clientController());
    ASSERT_EQ(ahead.size(), 32u);
    for (CollectiblePopcorn* piece : CornRig::inLayer<CollectiblePopcorn>(c.rig.serverController(), LAYER_COLLECTIBLES)) {
        EXPECT_EQ(dynamic_cast<CollectiblePopcornCrumb*>(piece), nullptr);
        EXPECT_EQ(piece->points, 1000);
    }
    c.rig.step(1);
    EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.serverController()), ahead);
}

TEST(CornFirework, BurstThrowsEightPiecesFromEachCircle) {
    CornRig c;
    // Level flight at scale 1: the circles lie at x - 68, - 26, + 16, + 58.
    CornFirework* f = c.makeFirework(Vector(-200, 50), Vector(100, 50), 3.0);
    c.rig.step(10);
    const Vector at = f->position;
    ASSERT_EQ(f->rotation.z, 0.0f);
    c.rig.onServer([&] { CornFireworkExplodeRPC::send(f); });
    const std::vector<Vector> places = piecePlaces<CollectiblePopcorn>(c.rig.serverController());
    ASSERT_EQ(places.size(), 32u);
    const float xs[4] = {-68.0f, -26.0f, 16.0f, 58.0f};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].x, at.x + xs[i % 4]) << i;
        EXPECT_EQ(places[i].y, 50.0f) << i;
    }
    c.rig.step(1);
    EXPECT_TRUE(c.rig.inLockStep(false));
    EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.clientController()).size(), 32u);
}

// A host that sends the burst again, or many times in one payload, gets
// one burst on the client: 32 pieces.
TEST(CornFirework, RepeatedBurstCallsBurstOnce) {
    for (int copies : {2, 50}) {
        SCOPED_TRACE(copies);
        CornRig c;
        CornFirework* f = c.makeFirework(Vector(-200, 50), Vector(100, 50), 3.0);
        c.rig.step(10);
        Packet hostile(PACKET_NETWORK);
        c.rig.onServer([&] {
            for (int i = 0; i < copies; ++i) {
                CornFireworkExplodeRPC call(f);
                c.rig.server->queueRPC(&call, &hostile);
            }
        });
        EXPECT_TRUE(RolePair::deliver(hostile, c.rig.client));
        EXPECT_EQ(c.rig.client->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.clientController()).size(), 32u);
    }
}

TEST(CornFirework, ShotDownBurstsAtOnceWithPoints) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t difficulty;
        int32_t points;
        int32_t pieceValue;
    };
    const Case cases[] = {
        {"firework, easy", false, 0, 6000, 1000},
        {"firework, medium", false, 1, 18000, 1000},
        {"minion: crumbs of 1 point", true, 0, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        c.setDifficulty(k.difficulty);
        CornFirework* f = k.bMinion ? c.makeFirework<CornFireworkMinion>(Vector(-300, 150), Vector(300, 150), 4.0)
                                    : c.makeFirework(Vector(-300, 150), Vector(300, 150), 4.0);
        GameObject* shooter = c.makeShooter(0.0f);
        const int32_t uid = f->objectUID;
        PlayerInfo* player = c.player();
        const int32_t scoreBefore = player->score;
        // 0.5 s: still unarmed.
        c.rig.step(25);
        ASSERT_EQ(f->state, CornFirework::STATE_LAUNCHED);
        shootDown(c, f, shooter);
        // At once on the server: points and 32 pieces.
        EXPECT_TRUE(f->bDestroyRequested);
        EXPECT_EQ(player->score - scoreBefore, k.points);
        const std::vector<CollectiblePopcorn*> pieces =
            CornRig::inLayer<CollectiblePopcorn>(c.rig.serverController(), LAYER_COLLECTIBLES);
        ASSERT_EQ(pieces.size(), 32u);
        for (CollectiblePopcorn* piece : pieces) {
            EXPECT_EQ(dynamic_cast<CollectiblePopcornCrumb*>(piece) != nullptr, k.bMinion);
            EXPECT_EQ(piece->points, k.pieceValue);
        }
        c.rig.step(1);
        EXPECT_EQ(c.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(c.rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(c.rig.twinOnClient(player)->score, player->score);
        EXPECT_EQ(piecePlaces<CollectiblePopcorn>(c.rig.clientController()).size(), 32u);
        EXPECT_TRUE(c.rig.inLockStep(false));
    }
}

TEST(CornFirework, BurstRingIsFourTimesTheExplosionSize) {
    struct Case {
        float explosionSize;
        float ringRadius;
    };
    const Case cases[] = {{30.0f, 120.0f}, {60.0f, 240.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.explosionSize);
        CornRig c;
        CornFirework* f = c.makeFirework(Vector(-300, 0), Vector(300, 0), 4.0, 1.0f, k.explosionSize);
        GameObject* shooter = c.makeShooter(0.0f);
        c.rig.step(5);
        shootDown(c, f, shooter);
        // Presented on the client alone.
        EXPECT_TRUE(CornRig::inLayer<ExpandingRing>(c.rig.serverController(), LAYER_EFFECTS_FRONT).empty());
        c.rig.step(1);
        const std::vector<ExpandingRing*> rings =
            CornRig::inLayer<ExpandingRing>(c.rig.clientController(), LAYER_EFFECTS_FRONT);
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->radius, k.ringRadius);
        EXPECT_EQ(rings[0]->innerLag, 0.5);
        EXPECT_EQ(rings[0]->rate, 2.0);
    }
}

TEST(CornFirework, GlintsTrailItOnClients) {
    CornRig c;
    c.makeFirework(Vector(-300, 0), Vector(300, 0), 4.0);
    c.rig.step(2);
    auto glints = [](GameController* gc) { return CornRig::inLayer<GlintEffect>(gc, LAYER_EFFECTS_MIDDLE).size(); };
    const size_t before = glints(c.rig.clientController());
    // One glint each 0.05 s: every third frame of 20 ms; each lives 0.5 s.
    c.rig.step(9);
    EXPECT_EQ(glints(c.rig.clientController()) - before, 3u);
    EXPECT_EQ(glints(c.rig.serverController()), 0u);
}

TEST(CornFirework, LateJoinerToHalfPrecision) {
    CornRig c;
    CornFirework* f = c.makeFirework(Vector(-300, 20), Vector(300, -40), 4.0, 0.7f, 37.0f);
    c.rig.step(60);
    ASSERT_EQ(f->state, CornFirework::STATE_ARMED);
    GameClient* late = c.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<CornFirework>(late, f->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, CornFirework::STATE_ARMED);
    EXPECT_EQ(joined->explosionSize, 37.0f);
    EXPECT_EQ(joined->targetPosition, Vector(300, -40));
    EXPECT_EQ(joined->hitPoints, 3000);
    EXPECT_EQ(liveCircles(joined).size(), 4u);
    EXPECT_NEAR(joined->position.x, f->position.x, 1.0f);
    EXPECT_NEAR(joined->position.y, f->position.y, 1.0f);
    EXPECT_TRUE(GameRig::sameTrees(*c.rig.server, *late, false));
}
