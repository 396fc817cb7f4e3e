// Fast bullets hitting in a local game: one stop and one hit on every peer,
// the nearest circle along the beam, nothing behind the muzzle, the end of
// the streak at the hit point, hits as it leaves the view, and shots
// without an owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "BulletProbes.h"
#include "BulletRig.h"
#include "app/Stats.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletHyperGun1.h"

namespace {

Stats& waveStatsOf(BulletRig& rig, NetRole* role) { return rig.controller(role)->getAwards().waveStats; }

}  // namespace

TEST(BulletFastHit, LevelZeroShotAtAThousandPointEnemy) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(20, 0, 0), 20);
    CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
    const int32_t uid = shot->objectUID;
    rig.frame(12);
    for (bool bServer : {true, false}) {
        SCOPED_TRACE(bServer ? "server" : "client");
        EXPECT_EQ(CountingHyperShot::count(uid, bServer, 's'), 1);
        EXPECT_EQ(CountingHyperShot::count(uid, bServer, 'h'), 1);
        NetRole* role = bServer ? static_cast<NetRole*>(rig.server) : rig.client;
        EXPECT_EQ(waveStatsOf(rig, role).shotsFired.get(), 1);
        EXPECT_EQ(waveStatsOf(rig, role).shotsImpacted.get(), 1);
    }
    EXPECT_EQ(enemy->hitPoints, 850);
    EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 850);
    EXPECT_EQ(rig.serverPlayer()->damageTally, 150);
    EXPECT_EQ(rig.clientPlayer()->damageTally, 150);
}

// The head meets the circle's near edge at the stop distance; the bullet goes
// in the first frame whose path length passes it by the 100-unit streak
// (1/15 s at 1500 units a second), 30 units a frame.
TEST(BulletFastHit, RemovedOnceTheTailPassesTheHitPoint) {
    struct Case {
        float startX;
        float stopDistance;
        int framesAlive;
    };
    const Case cases[] = {
        {-290.0f, 290.0f, 13},  // 390 is not past 390
        {-300.0f, 300.0f, 13},
        {-320.0f, 320.0f, 14},  // 420 is not past 420
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        BulletRig rig;
            rig.target(Vector(20, 0, 0), 20);
        CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(c.startX, 0, 0), 0.0f);
        const int32_t uid = shot->objectUID;
        rig.frame(c.framesAlive);
        ASSERT_EQ(rig.server->lookupObject(uid), shot);
        EXPECT_FALSE(shot->bDestroyRequested);
        EXPECT_TRUE(shot->bStopped);
        EXPECT_EQ(shot->stopDistance, c.stopDistance);
        rig.frame(1);
        EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
        rig.frame(1);
        EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(CountingHyperShot::count(uid, false, 'h'), 1);
    }
}

// Circles on the bullet's path from (-300, 0) along +x; the hit is the one
// whose edge the beam meets first, and only it takes damage, once.
TEST(BulletFastHit, TheNearestCircleAlongTheBeamOnce) {
    struct Case {
        const char* name;
        Vector first;
        Vector second;
        // 0: the first made (first in list order), 1: the second.
        int hit;
        float stopDistance;
    };
    const Case cases[] = {
        {"the later one nearer", Vector(100, 0, 0), Vector(60, 0, 0), 1, 350.0f},
        {"the first one nearer", Vector(60, 0, 0), Vector(100, 0, 0), 0, 350.0f},
        {"equal distances", Vector(60, 6, 0), Vector(60, -6, 0), 0, 352.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
            ProbeEnemy* enemies[2] = {rig.target(c.first, 10), rig.target(c.second, 10)};
        CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
        const int32_t uid = shot->objectUID;
        rig.frame(16);
        EXPECT_EQ(CountingHyperShot::count(uid, true, 's'), 1);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const int32_t expected = i == c.hit ? 850 : 1000;
            EXPECT_EQ(enemies[i]->hitPoints, expected);
            EXPECT_EQ(rig.twinOnClient(enemies[i])->hitPoints, expected);
            EXPECT_EQ(ProbeEnemy::count(enemies[i]->objectUID, true, 'd'), i == c.hit ? 1 : 0);
        }
        ASSERT_FALSE(CountingHyperShot::calls.empty());
        EXPECT_EQ(CountingHyperShot::calls.front().value, c.stopDistance);
    }
}

// Several circles along and beside the path from (-300, 0), listed in the
// order given: the same circle is hit at the same distance with the
// collision broad phase on and off.
TEST(BulletFastHit, TheSameNearestCircleWithAndWithoutTheBroadPhase) {
    struct Case {
        const char* name;
        std::vector<Vector> centres;
        int hit;
        float stopDistance;
    };
    const Case cases[] = {
        {"the nearest listed last", {Vector(200, 0, 0), Vector(100, 0, 0), Vector(150, 40, 0), Vector(60, 0, 0)}, 3,
         350.0f},
        {"circles on the cell borders", {Vector(128, 0, 0), Vector(64, 0, 0), Vector(64, 64, 0)}, 1, 354.0f},
        // Entered 8 units before the first centre, 6 before the second.
        {"the nearer of two beside the axis", {Vector(100, 6, 0), Vector(90, -8, 0)}, 1, 384.0f},
        // Entered 9.8 before the centre: 540.2, sent as the half float 540.
        {"one far out of the way, one ahead", {Vector(-5000, 3000, 0), Vector(250, 2, 0)}, 1, 540.0f},
    };
    const bool bWas = CircleGrid::bEnabled;
    for (const Case& c : cases) {
        for (bool bGrid : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (bGrid ? ", broad phase" : ", whole list"));
            CircleGrid::bEnabled = bGrid;
            BulletRig rig;
            std::vector<ProbeEnemy*> enemies;
            for (const Vector& centre : c.centres) enemies.push_back(rig.target(centre, 10));
            CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
            const int32_t uid = shot->objectUID;
            rig.frame(24);
            EXPECT_EQ(CountingHyperShot::count(uid, true, 's'), 1);
            for (size_t i = 0; i < enemies.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(enemies[i]->hitPoints, static_cast<int>(i) == c.hit ? 850 : 1000);
            }
            ASSERT_FALSE(CountingHyperShot::calls.empty());
            EXPECT_EQ(CountingHyperShot::calls.front().value, c.stopDistance);
        }
    }
    CircleGrid::bEnabled = bWas;
}

// The tested length never reaches behind the muzzle: in its first frame the
// bullet has flown 30 units and tests only those.
TEST(BulletFastHit, NothingBehindTheMuzzle) {
    struct Case {
        Vector centre;
        float radius;
        bool bHit;
        float stopDistance;
    };
    const Case cases[] = {
        {Vector(-30, 0, 0), 10.0f, false, 0.0f},  // within the 80-unit beam from the first frame's head
        {Vector(-12, 0, 0), 10.0f, false, 0.0f},
        {Vector(25, 0, 0), 10.0f, true, 15.0f},   // ahead of the muzzle: hit in the first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre.x);
        BulletRig rig;
            ProbeEnemy* enemy = rig.target(c.centre, c.radius);
        CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(0, 0, 0), 0.0f);
        const int32_t uid = shot->objectUID;
        rig.frame(1);
        EXPECT_EQ(CountingHyperShot::count(uid, true, 's'), c.bHit ? 1 : 0);
        if (c.bHit) {
            EXPECT_EQ(shot->stopDistance, c.stopDistance);
        }
        rig.frame(10);
        EXPECT_EQ(enemy->hitPoints, c.bHit ? 850 : 1000);
    }
}

// A shot without an owner (an enemy's) tests the players' side: an enemy
// circle nearer on its path is passed, the circle listed on the players'
// side is hit, and nothing is counted.
TEST(BulletFastHit, WithoutOwnerThePlayersSideAndNoCounts) {
    BulletRig rig;
    ProbeEnemy* enemySide = rig.target(Vector(0, 150, 0), 10);
    ProbeEnemy* playerSide = rig.target(Vector(100, 150, 0), 10);
    rig.onServer([&] {
        rig.controller(rig.server)->getPlayerCircles()->appendChild(
            new CollisionCircleEntry(BulletRig::circleOf(playerSide)));
    });
    CountingHyperShot* shot = rig.shoot<CountingHyperShot>(nullptr, Vector(-200, 150, 0), 0.0f);
    rig.frame(12);
    EXPECT_FALSE(shot->bTargetsEnemies);
    EXPECT_EQ(CountingHyperShot::count(shot->objectUID, true, 'h'), 1);
    EXPECT_EQ(enemySide->hitPoints, 1000);
    EXPECT_EQ(playerSide->hitPoints, 850);
    EXPECT_EQ(rig.twinOnClient(playerSide)->hitPoints, 850);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        EXPECT_EQ(waveStatsOf(rig, role).shotsFired.get(), 0);
        EXPECT_EQ(waveStatsOf(rig, role).shotsImpacted.get(), 0);
    }
    EXPECT_EQ(rig.serverPlayer()->damageTally, 0);
    EXPECT_EQ(rig.clientPlayer()->damageTally, 0);
}

// From x 295 at 30 units a frame the head is at 505 after seven frames: the
// whole 100-unit streak is past the view's right edge at 400. The large
// circle reaches onto the screen, and the beam first meets its edge (at 479)
// in that frame: the hit counts, and the bullet goes.
TEST(BulletFastHit, AHitInTheFrameItLeavesTheView) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(599, 160, 0), 200);
    ASSERT_TRUE(BulletRig::circleOf(enemy)->bOnScreen);
    CountingHyperShot* shot = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(295, 0, 0), 0.0f);
    const int32_t uid = shot->objectUID;
    rig.frame(6);
    ASSERT_EQ(rig.server->lookupObject(uid), shot);
    EXPECT_FALSE(shot->bStopped);
    EXPECT_FALSE(shot->bDestroyRequested);
    rig.frame(1);
    EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(CountingHyperShot::count(uid, true, 'h'), 1);
    rig.frame(1);
    EXPECT_EQ(CountingHyperShot::count(uid, false, 'h'), 1);
    EXPECT_EQ(enemy->hitPoints, 850);
    EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 850);
}

// A client that joins late takes a flying and a stopped bullet's flight
// from the state: the same fields as the server's, bit for bit.
TEST(BulletFastHit, ALateJoinerCopiesTheFlight) {
    BulletRig rig;
    rig.target(Vector(20, 0, 0), 20);
    BulletFast* stopped = rig.shoot<CountingHyperShot>(rig.serverPlayer(), Vector(-300, 0, 0), 0.0f);
    BulletFast* flying = rig.shoot<BulletHyperGun1>(rig.serverPlayer(), Vector(-300, 100, 0), 0.5f);
    rig.frame(11);
    ASSERT_TRUE(stopped->bStopped);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    for (BulletFast* bullet : {stopped, flying}) {
        auto* copy = GameRig::twin<BulletFast>(late, bullet->objectUID);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->bStopped, bullet->bStopped);
        EXPECT_EQ(copy->stopDistance, bullet->stopDistance);
        EXPECT_EQ(copy->velocity.x, bullet->velocity.x);
        EXPECT_EQ(copy->velocity.y, bullet->velocity.y);
        EXPECT_EQ(copy->velocity.z, 0.0f);
        EXPECT_EQ(copy->speed, bullet->speed);
        EXPECT_EQ(copy->heading, bullet->heading);
    }
}
