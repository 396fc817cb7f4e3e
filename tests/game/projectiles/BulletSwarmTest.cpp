// Swarm missiles in a local game, on a straight path of four knots along +x
// (path distance = distance ahead) with a 100-unit ribbon: the tested chord
// from the launch point until the nose passes half a ribbon, the stop at the
// chord's fraction and the hit on the path there, the nearer of two circles
// once, removal past the end only outside the field, the player-side list
// without an owner, the ribbon by detail, and what a hostile server may
// send: bare missiles and too many knots.
#include "game/projectiles/BulletSwarm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "../enemies/EnemyProbes.h"
#include "../weapons/PointGunGame.h"
#include "BulletRig.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/controller/GameController.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/projectiles/BulletSwarm0.h"
#include "game/projectiles/BulletSwarm1.h"
#include "game/projectiles/BulletSwarmRPCs.h"
#include "game/projectiles/PlayerSideTarget.h"

namespace {

// A missile made on the server from the point along the angle at 1000 units
// a second, with straight knots every 200 units up to 600.
BulletSwarm* launch(GameRig& rig, PlayerInfo* owner, const Vector& from, float angle) {
    auto* m = new BulletSwarm0();
    rig.onServer([&] {
        createInOrder(
            static_cast<BulletSwarm*>(m), GameRig::controllerOf(rig.server)->getLayer(LAYER_PLAYER_BULLETS),
            [&](BulletSwarm* b) { b->construct(owner, from, 0.0f, angle, 1000.0f); },
            std::function<void(BulletSwarm*)>([&](BulletSwarm* b) {
                for (float ahead : {0.0f, 200.0f, 400.0f, 600.0f}) b->setPath(Vector(ahead, 0, 0), Vector(75, 0, 0));
            }));
    });
    return m;
}

}  // namespace

TEST(BulletSwarm, ClassesAndRecords) {
    EXPECT_EQ(BulletSwarm0::classRecord.classID, 0x4cab0863u);
    EXPECT_EQ(BulletSwarm1::classRecord.classID, 0x4cab0864u);
    EXPECT_EQ(BulletSwarm0::classRecord.parentClass, &BulletSwarm::classRecord);
    EXPECT_EQ(BulletSwarm1::classRecord.parentClass, &BulletSwarm::classRecord);
    EXPECT_EQ(BulletSwarm::classRecord.parentClass, &Bullet::classRecord);
    EXPECT_EQ(BulletSwarm::classRecord.classID, hashClassName(L"BulletSwarm"));
    EXPECT_EQ(BulletSwarmConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletSwarm_construct"));
    EXPECT_EQ(BulletSwarmSetPathRPC::classRecord.classID, hashClassName(L"RPC_BulletSwarm_setPath"));
    EXPECT_EQ(BulletSwarmStopAtRPC::classRecord.classID, hashClassName(L"RPC_BulletSwarm_stopAt"));
    EXPECT_EQ(BulletSwarmCollideAtRPC::classRecord.classID, hashClassName(L"RPC_BulletSwarm_collideAt"));
    BulletRig rig;
    BulletSwarm0 weak;
    BulletSwarm1 strong;
    EXPECT_EQ(weak.damage, 100);
    EXPECT_EQ(strong.damage, 150);
    EXPECT_EQ(weak.stopDistance, 99999.0f);
    EXPECT_EQ(weak.hitLengthFraction, 0.5f);
}

// A circle of radius 5 ahead of the launch point (-300, 0); the nose flies 20
// units a frame and the chord runs from the path point at max(0, travelled -
// 50) to the one at the nose. Along each 200-unit segment the path runs by the
// cubic's parameter t = d / 200 (controls 75 from the knots): the point at d =
// 20 lies 21.8 ahead, at 40 42.4, at 110 109.38, at 160 157.6, at 250 252.34,
// at 300 300. The stop s + (head - s) x f arrives as a half float.
TEST(BulletSwarm, StopsWhereTheChordMeetsTheCircle) {
    struct Case {
        float ahead;
        int frames;
        float stopDistance;
    };
    const Case cases[] = {
        // The chord still starts at the launch point: 20 x 5 / 21.8 in the first frame.
        {10, 1, 4.5859375f},
        // 40 x 35 / 42.4.
        {40, 2, 33.0f},
        // From the third frame the chord's start moves on: 110 + 50 x 35.62 / 48.22.
        {150, 8, 146.875f},
        // 250 + 50 x 42.66 / 47.66.
        {300, 15, 294.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        BulletRig rig;
        ProbeEnemy* enemy = rig.target(Vector(-300 + c.ahead, 0, 0), 5);
        rig.frame(2);
        BulletSwarm* m = launch(rig, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
        const int32_t uid = m->objectUID;
        rig.frame(c.frames - 1);
        EXPECT_FALSE(m->bStopped);
        rig.frame(1);
        ASSERT_TRUE(m->bStopped);
        EXPECT_NEAR(m->stopDistance, c.stopDistance, 0.002f);
        rig.frame(2);
        auto* copy = rig.twinOnClient(m);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->bStopped);
        EXPECT_EQ(copy->stopDistance, m->stopDistance);
        EXPECT_EQ(enemy->hitPoints, 900);
        EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 900);
        // The ribbon's tail passes the hit point 100 units later: gone.
        rig.frame(6);
        EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
    }
}

// A curved path: the stop is interpolated along the path in the chord's
// proportion, and the reported hit point lies on the path there.
TEST(BulletSwarm, TheHitPointLiesOnThePath) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(-200, 30, 0), 8);
    rig.frame(2);
    auto* m = new BulletSwarm1();
    rig.onServer([&] {
        createInOrder(
            static_cast<BulletSwarm*>(m), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS),
            [&](BulletSwarm* b) { b->construct(rig.serverPlayer(), Vector(-300, 0, 0), 0.0f, 0.0f, 1000.0f); },
            std::function<void(BulletSwarm*)>([&](BulletSwarm* b) {
                b->setPath(Vector(0, 0, 0), Vector(75, 0, 0));
                b->setPath(Vector(200, 60, 0), Vector(75, 0, 0));
                b->setPath(Vector(400, 0, 0), Vector(75, 0, 0));
            }));
    });
    for (int i = 0; i < 20 && !m->bStopped; ++i) rig.frame(1);
    ASSERT_TRUE(m->bStopped);
    const Vector onPath = m->pathPoint(m->stopDistance, false);
    // On the curve (which rises to 60 at x = -100), not on the chord below it.
    EXPECT_GT(onPath.y, 22.0f);
    EXPECT_LT(onPath.x, -200.0f);
    rig.frame(2);
    EXPECT_EQ(enemy->hitPoints, 850);
    // The client shows its flash where the hit record put it: the path point.
    std::vector<FadingFlash*> flashes;
    for (BasicLink* l = BulletRig::layer(rig.client, LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
        if (auto* f = dynamic_cast<FadingFlash*>(static_cast<OqaBase*>(l))) flashes.push_back(f);
    ASSERT_EQ(flashes.size(), 1u);
    // (As half floats.)
    EXPECT_NEAR(flashes[0]->position.x, onPath.x, 0.2f);
    EXPECT_NEAR(flashes[0]->position.y, onPath.y, 0.05f);
    EXPECT_EQ(flashes[0]->startScale, 1.0f);
    EXPECT_EQ(flashes[0]->rate, 4.0);
}

TEST(BulletSwarm, OfTwoCirclesOnTheChordTheNearerOnce) {
    BulletRig rig;
    // The farther first in list order; both out of the first frame's chord
    // (to 21.8 ahead), both in the second's (to 42.4).
    ProbeEnemy* far = rig.target(Vector(-262, 0, 0), 5);
    ProbeEnemy* near = rig.target(Vector(-270, 0, 0), 5);
    rig.frame(2);
    BulletSwarm* m = launch(rig, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
    rig.frame(1);
    EXPECT_FALSE(m->bStopped);
    rig.frame(1);
    ASSERT_TRUE(m->bStopped);
    // 40 x 25 / 42.4.
    EXPECT_NEAR(m->stopDistance, 23.58f, 0.02f);
    rig.frame(10);
    EXPECT_EQ(near->hitPoints, 900);
    EXPECT_EQ(far->hitPoints, 1000);
}

// Without an owner the missile tests the players' side: an enemy on its path is not hit.
TEST(BulletSwarm, WithoutOwnerTheEnemiesAreSafe) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(-250, 0, 0), 10);
    rig.frame(2);
    BulletSwarm* m = launch(rig, nullptr, Vector(-300, 0, 0), 0.0f);
    EXPECT_FALSE(m->bTargetsEnemies);
    rig.frame(10);
    EXPECT_FALSE(m->bStopped);
    EXPECT_EQ(enemy->hitPoints, 1000);
}

// Without an owner the players' circles are the targets: an enemy circle in
// the first frame's chord (to 21.8 ahead) is passed by, the player-side
// circle (radius 10, 40 ahead) stops the missile in the second frame at
// 40 x 30 / 42.4, and its ship takes the hit.
TEST(BulletSwarm, WithoutOwnerAPlayerCircleIsHit) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(-285, 0, 0), 5);
    ProbeEnemy* ship = makePlayerSideTarget(rig, Vector(-260, 0, 0));
    rig.frame(2);
    const int32_t shipUid = ship->objectUID;
    BulletSwarm* m = launch(rig, nullptr, Vector(-300, 0, 0), 0.0f);
    rig.frame(1);
    EXPECT_FALSE(m->bStopped);
    rig.frame(1);
    ASSERT_TRUE(m->bStopped);
    EXPECT_NEAR(m->stopDistance, 28.30f, 0.01f);
    rig.frame(2);
    // 100 damage on 100 hit points: one hit, with the dead flag.
    EXPECT_EQ(ProbeEnemy::count(shipUid, true, 'k'), 1);
    EXPECT_EQ(ProbeEnemy::count(shipUid, true, 'z'), 0);
    EXPECT_EQ(enemy->hitPoints, 1000);
    EXPECT_EQ(enemy->damageCalls + enemy->deadFlagCalls + enemy->zeroDamageCalls, 0);
}

// Past its last knot a missile flies on and goes only once its tail point
// (the nose less the data set's 16-unit ribbon) leaves the field, (-1200, 720)
// to (1200, -720) for an 800 by 480 screen at zoom 3; a tail on the right or
// bottom edge is outside, on the left or top edge inside. In frame 31 the
// nose is at 620, the tail 4 past the end of the 600-unit path. On its path
// a missile never goes, even outside the field or on the bottom edge.
TEST(BulletSwarm, PastItsEndItGoesOnceItsTailLeavesTheField) {
    struct Case {
        const char* name;
        Vector from;
        float angle;
        // Frames still there, then gone in the next.
        int framesAlive;
    };
    const Case cases[] = {
        // The tail at x 1200 in frame 31.
        {"right edge", Vector(596, 0, 0), 0.0f, 30},
        // Up the left edge: out once the tail passes y 720, with the nose past 1036.
        {"left edge", Vector(-1200, -300, 0), HALF_PI, 51},
        // Along the top edge: out once the tail passes x 1200, with the nose past 1516.
        {"top edge", Vector(-300, 720, 0), 0.0f, 75},
        // Along the bottom edge: out as soon as it is past its end.
        {"bottom edge", Vector(-300, -720, 0), 0.0f, 30},
        // Its end at 250: the tail passes 1200 once the nose is past 1566.
        {"inside", Vector(-350, 0, 0), 0.0f, 78},
        // Launched far outside: kept while on its path.
        {"outside", Vector(-3000, 0, 0), 0.0f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointGunGame game;
        float left = 0, top = 0, right = 0, bottom = 0;
        GameRig::controllerOf(game.server)->getPlayfieldBounds(&left, &top, &right, &bottom);
        ASSERT_EQ(left, -1200.0f);
        ASSERT_EQ(top, 720.0f);
        ASSERT_EQ(right, 1200.0f);
        ASSERT_EQ(bottom, -720.0f);
        BulletSwarm* m = launch(game, game.serverRecord(), c.from, c.angle);
        const int32_t uid = m->objectUID;
        game.frame(c.framesAlive);
        EXPECT_EQ(game.server->lookupObject(uid), m);
        game.frame(1);
        EXPECT_EQ(game.server->lookupObject(uid), nullptr);
        game.frame(1);
        EXPECT_EQ(game.client->lookupObject(uid), nullptr);
    }
}

TEST(BulletSwarm, RibbonByDetail) {
    struct Case {
        int32_t detail;
        int knots;
        float endFade;
        // Renderables drawn by the missile: its ribbon, and its flare above the lowest detail.
        int drawn;
    };
    const Case cases[] = {{0, 4, 0.0f, 1}, {1, 8, 1.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        BulletRig rig;
        rig.global->config.detailLevel = c.detail;
        BulletSwarm* m = launch(rig, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
        rig.frame(3);
        auto* copy = rig.twinOnClient(m);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ribbon()->numKnots, c.knots);
        EXPECT_EQ(copy->ribbon()->endFade, c.endFade);
        EXPECT_EQ(copy->ribbonLength(), 100.0f);
        EXPECT_EQ(copy->damageTypeMask, 8);
        EXPECT_FALSE(copy->bDiesOnHit);
        // The ribbon hangs from its tail point: still the launch point while the nose is within 100 units.
        EXPECT_NEAR(copy->position.x, -300.0f, 0.01f);
        ASSERT_NE(copy->flare.pSkin, nullptr);
        EXPECT_FALSE(copy->flare.bHidden);
        rig.onClient([&] {
            const int before = OQA->renderablesDrawn;
            copy->render();
            EXPECT_EQ(OQA->renderablesDrawn - before, c.drawn);
        });
    }
}

// A hostile server: bare missiles of each class (no construct, no path)
// spawned, copied, ticked and drawn; then 1,100 knots for one missile, of
// which the client keeps the most a path may have and refuses the rest.
TEST(BulletSwarm, HostileServer) {
    BulletRig rig;
    std::vector<BulletSwarm*> bare = {new BulletSwarm(), new BulletSwarm0(), new BulletSwarm1()};
    rig.onServer([&] {
        for (BulletSwarm* b : bare)
            createInOrder(b, BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS), [](BulletSwarm*) {});
    });
    rig.frame(3);
    for (BulletSwarm* b : bare) {
        auto* copy = rig.twinOnClient(b);
        ASSERT_NE(copy, nullptr);
        rig.onClient([&] { copy->render(); });
    }
    BulletSwarm* m = launch(rig, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
    rig.frame(2);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
    BulletSwarm* copy = rig.twinOnClient(m);
    ASSERT_NE(copy, nullptr);
    rig.onServer([&] {
        for (int i = 0; i < 1100; ++i) BulletSwarmSetPathRPC(m, Vector(float(i), 0, 0), Vector(75, 0, 0)).queue();
    });
    rig.frame(3);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_EQ(copy->path.getSegmentCount(), BezierPath::maxPeerSegments);
}
