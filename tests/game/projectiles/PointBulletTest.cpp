// The ion, neutron and fork shots in a local game: the ion's growing speed,
// the reach of each kind, the first circle in list order, a hit in the
// frame a shot leaves the view, the impacts by detail, and what a hostile
// server may send: bare shots by class ID and an ion state's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "../enemies/EnemyProbes.h"
#include "BulletRig.h"
#include "app/GameConfiguration.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "fx/SparkEffect.h"
#include "game/controller/GameController.h"
#include "game/effects/VentEmitter.h"
#include "game/framework/CollisionCircle.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFork.h"
#include "game/projectiles/BulletFork1.h"
#include "game/projectiles/BulletIon.h"
#include "game/projectiles/BulletIon1.h"
#include "game/projectiles/BulletNeutron.h"
#include "game/projectiles/BulletNeutron1.h"
#include "game/projectiles/BulletNeutron2.h"

namespace {

// One kind: made on the server with the owner from a point along an angle.
using ShootPoint = std::function<Bullet*(BulletRig&, const Vector&, float)>;
template <class T>
ShootPoint pointShot() {
    return [](BulletRig& rig, const Vector& from, float angle) -> Bullet* {
        return rig.shootPoint<T>(rig.serverPlayer(), from, angle);
    };
}

}  // namespace

TEST(PointBullet, IonSpeedRisesBeforeEachMove) {
    BulletRig rig;
    auto* shot = rig.shootPoint<BulletIon>(rig.serverPlayer(), Vector(0, -200, 0), HALF_PI);
    EXPECT_EQ(shot->speed, 128.0f);
    rig.frame(1);
    // 128 + 384 x 0.02, then 0.02 s at that speed.
    EXPECT_FLOAT_EQ(shot->speed, 135.68f);
    EXPECT_NEAR(shot->position.y, -200.0f + 2.7136f, 1e-4);
    rig.frame(24);
    EXPECT_NEAR(shot->speed, 320.0f, 1e-3);
    BulletIon* twin = rig.twinOnClient(shot);
    ASSERT_NE(twin, nullptr);
    EXPECT_NEAR(twin->speed, 320.0f, 1e-3);
}

// A shot from below a circle of radius 10 flies along +x so that its first
// tick ends straight under the centre: it hits when the centre is nearer
// than 10 plus the kind's reach. (Centres travel as halves: 17.9 arrives as
// 17.90625.)
TEST(PointBullet, ReachOfEachKind) {
    struct Case {
        const char* name;
        ShootPoint shoot;
        float firstStep;
        float centreY;
        bool bHit;
        int32_t damage;
    };
    const Case cases[] = {
        {"fork within r + 7.9", pointShot<BulletFork>(), 10.24f, 17.9f, true, 300},
        {"fork at r + 8", pointShot<BulletFork>(), 10.24f, 18.0f, false, 0},
        {"heavy fork within r + 7.9", pointShot<BulletFork1>(), 10.24f, 17.9f, true, 450},
        {"heavy fork at r + 8", pointShot<BulletFork1>(), 10.24f, 18.0f, false, 0},
        {"neutron within r + 2.9", pointShot<BulletNeutron>(), 10.24f, 12.9f, true, 175},
        {"neutron at r + 3", pointShot<BulletNeutron>(), 10.24f, 13.0f, false, 0},
        {"neutron 1 at r + 5", pointShot<BulletNeutron1>(), 10.88f, 15.0f, false, 0},
        {"neutron 1 within r + 4.9", pointShot<BulletNeutron1>(), 10.88f, 14.9f, true, 300},
        {"neutron 2 within r + 7.9", pointShot<BulletNeutron2>(), 11.52f, 17.9f, true, 500},
        {"neutron 2 at r + 8", pointShot<BulletNeutron2>(), 11.52f, 18.0f, false, 0},
        {"ion within r + 5.9", pointShot<BulletIon>(), 2.7136f, 15.9f, true, 100},
        {"ion at r + 6", pointShot<BulletIon>(), 2.7136f, 16.0f, false, 0},
        {"heavy ion within r + 9.9", pointShot<BulletIon1>(), 2.7136f, 19.9f, true, 200},
        {"heavy ion at r + 10", pointShot<BulletIon1>(), 2.7136f, 20.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        ProbeEnemy* enemy = rig.target(Vector(0, c.centreY, 0), 10);
        const int32_t uid = c.shoot(rig, Vector(-c.firstStep, 0, 0), 0.0f)->objectUID;
        rig.frame(1);
        EXPECT_EQ(enemy->hitPoints, 1000 - c.damage);
        // A shot dies at its hit.
        EXPECT_EQ(rig.server->lookupObject(uid) == nullptr, c.bHit);
        rig.frame(2);
        EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 1000 - c.damage);
        EXPECT_EQ(rig.serverPlayer()->damageTally, c.damage);
        EXPECT_EQ(rig.clientPlayer()->damageTally, c.damage);
    }
}

// Two circles in reach at once: the first in the list's order takes the hit
// alone, although the second is nearer.
TEST(PointBullet, FirstCircleInListOrderOnly) {
    struct Case {
        const char* name;
        ShootPoint shoot;
        int32_t damage;
    };
    const Case cases[] = {
        {"ion", pointShot<BulletIon>(), 100},
        {"neutron", pointShot<BulletNeutron>(), 175},
        {"fork", pointShot<BulletFork>(), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        ProbeEnemy* first = rig.target(Vector(0, 40, 0), 60);
        ProbeEnemy* second = rig.target(Vector(0, 0, 0), 30);
        c.shoot(rig, Vector(-32, 0, 0), 0.0f);
        rig.frame(6);
        EXPECT_EQ(first->hitPoints, 1000 - c.damage);
        EXPECT_EQ(second->hitPoints, 1000);
        EXPECT_EQ(rig.twinOnClient(first)->hitPoints, 1000 - c.damage);
        EXPECT_EQ(rig.twinOnClient(second)->hitPoints, 1000);
        EXPECT_EQ(ProbeEnemy::count(first->objectUID, true, 'd'), 1);
    }
}

// The large circle reaches onto the screen; the shot, already past the
// view's right edge, overlaps it after its first tick. Ion shots test
// nothing once out of view; the others hit, and all go.
TEST(PointBullet, AHitInTheFrameItLeavesTheView) {
    struct Case {
        const char* name;
        ShootPoint shoot;
        float startX;
        int32_t damage;
    };
    const Case cases[] = {
        {"ion out of view", pointShot<BulletIon>(), 440, 0},
        {"ion in view", pointShot<BulletIon>(), 360, 100},
        {"neutron out of view", pointShot<BulletNeutron>(), 440, 175},
        {"fork out of view", pointShot<BulletFork>(), 440, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        ProbeEnemy* enemy = rig.target(Vector(599, 0, 0), 240);
        ASSERT_TRUE(BulletRig::circleOf(enemy)->bOnScreen);
        Bullet* shot = c.shoot(rig, Vector(c.startX, 0, 0), 0.0f);
        const int32_t uid = shot->objectUID;
        rig.frame(1);
        EXPECT_EQ(enemy->hitPoints, 1000 - c.damage);
        if (c.startX > 400) {
            EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
        }
        rig.frame(2);
        EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 1000 - c.damage);
    }
}

// What a hit leaves in the client's front effects layer, by detail setting;
// the server makes none.
TEST(PointBullet, ImpactEffectsByDetail) {
    struct Case {
        const char* name;
        ShootPoint shoot;
        int32_t detail;
        int sparkEffects;
        int sparks;
        int vents;
    };
    const Case cases[] = {
        {"ion, low", pointShot<BulletIon>(), 0, 0, 0, 0},
        {"ion, high", pointShot<BulletIon1>(), 1, 1, 3, 0},
        {"neutron, low", pointShot<BulletNeutron2>(), 0, 0, 0, 0},
        {"neutron, high", pointShot<BulletNeutron>(), 1, 0, 0, 1},
        {"fork, high", pointShot<BulletFork1>(), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        rig.global->config.detailLevel = c.detail;
        ProbeEnemy* enemy = rig.target(Vector(0, 0, 0), 20);
        c.shoot(rig, Vector(-30, 0, 0), 0.0f);
        rig.frame(4);
        ASSERT_LT(enemy->hitPoints, 1000);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            const bool bClient = role == rig.client;
            SCOPED_TRACE(bClient ? "client" : "server");
            int sparkEffects = 0, sparks = 0, vents = 0;
            for (BasicLink* link = BulletRig::layer(role, LAYER_EFFECTS_FRONT)->firstChild; link; link = link->next) {
                if (auto* effect = dynamic_cast<SparkEffect*>(link)) {
                    ++sparkEffects;
                    for (BasicLink* spark = effect->firstChild; spark; spark = spark->next) ++sparks;
                }
                if (auto* vent = dynamic_cast<VentEmitter*>(link)) {
                    ++vents;
                    EXPECT_NE(vent->firstChild, nullptr);
                }
            }
            EXPECT_EQ(sparkEffects, bClient ? c.sparkEffects : 0);
            EXPECT_EQ(sparks, bClient ? c.sparks : 0);
            EXPECT_EQ(vents, bClient ? c.vents : 0);
        }
    }
}

// A server may spawn any shot bare by class ID: the client copies, ticks
// and draws it without a crash and stays in the game.
TEST(PointBullet, HostileServerSpawnsBareShots) {
    using Make = std::function<Bullet*()>;
    const Make makes[] = {
        [] { return new BulletIon(); },      [] { return new BulletIon1(); },     [] { return new BulletNeutron(); },
        [] { return new BulletNeutron1(); }, [] { return new BulletNeutron2(); }, [] { return new BulletFork(); },
        [] { return new BulletFork1(); },
    };
    BulletRig rig;
    std::vector<Bullet*> bare;
    for (const Make& make : makes)
        rig.onServer([&] {
            bare.push_back(createInOrder(make(), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS), [](Bullet*) {}));
        });
    rig.frame(3);
    for (Bullet* b : bare) {
        // Without owner or heading the copy stands at the origin, flying along +x.
        Bullet* twin = rig.twinOnClient(b);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->getRuntimeClass(), b->getRuntimeClass());
        EXPECT_EQ(twin->playerOwner.get(), nullptr);
        rig.onClient([&] { twin->render(); });
    }
    rig.frame(30);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
}

// An ion state's speed is four raw bytes: infinity or not-a-number from a
// peer marks the packet malformed and leaves a finite speed.
TEST(PointBullet, IonStateSpeedMustBeFinite) {
    struct Case {
        const char* name;
        float speed;
        bool bMalformed;
    };
    const Case cases[] = {
        {"finite", 250.5f, false},
        {"infinity", std::numeric_limits<float>::infinity(), true},
        {"-infinity", -std::numeric_limits<float>::infinity(), true},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), true},
    };
    BulletRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sent = std::make_unique<BulletIon>();
        auto received = std::make_unique<BulletIon>();
        sent->speed = c.speed;
        Packet state(PACKET_NETWORK);
        rig.onServer([&] { sent->netSerializeState(state); });
        std::unique_ptr<Packet> in = RolePair::copyForReading(state);
        rig.onClient([&] { received->netSerializeState(*in); });
        EXPECT_EQ(in->hasError(), c.bMalformed);
        EXPECT_TRUE(std::isfinite(received->speed));
        if (!c.bMalformed) {
            EXPECT_EQ(received->speed, c.speed);
        }
    }
}
