// The satellites' ammunition in frames of 1/16 s: the flame that grows,
// hits every circle it overlaps at once and sweeps enemy shots away; the
// glop and the rocket that hit the first circle within 20 units and burst
// into shock waves (the rocket also wiping out every enemy shot); and what
// they do without an owner, off screen and against an intangible enemy.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BulletProbes.h"
#include "BulletRig.h"
#include "engine/gfx/Context.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/controller/GameController.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/Shockwave.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/projectiles/BulletFlamethrowerRPCs.h"
#include "game/projectiles/BulletFluGlop.h"
#include "game/projectiles/BulletFluGlopRPCs.h"
#include "game/projectiles/BulletRocket.h"
#include "game/projectiles/BulletRocketRPCs.h"

namespace {

// Runs a server and a client together and checks flights by exact frame counts, so each distance
// below is speed times frames. AmmoRig makes projectiles and enemy shots on the server; the
// client's copies are found afterwards by object UID. Most tests step to just before an event,
// then onto it, then a little further so that the client catches up. Because 1/16 is exact in
// binary, the frame times add up without rounding: eight frames are exactly half a second.
constexpr double SIXTEENTH = 1.0 / 16.0;

// Every test builds its own rig, so layers, sound counts and enemy hit points start afresh. The
// helpers return the server's objects; a test that outlives such an object must copy its objectUID
// first.
struct AmmoRig {
    BulletRig rig;

    // Set before the first frame runs: a speed of 800 then means 50 units a frame, 256 means 16
    // and 100 means 6.25.
    AmmoRig() { rig.frameLength = SIXTEENTH; }

    PlayerInfo* owner() const { return rig.serverPlayer(); }
    // Separate from shell() because the flame's construct takes no speed. The construct call runs
    // inside createInOrder, in the server's context, and the pointer is handed out through the
    // captured local.
    BulletFlamethrower* flame(PlayerInfo* who, const Vector& from, float angle) {
        BulletFlamethrower* made = nullptr;
        rig.onServer([&] {
            made = createInOrder(new BulletFlamethrower(), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS),
                                 [&](BulletFlamethrower* b) { b->construct(who, from, 0.0f, angle); });
        });
        return made;
    }
    // Fits a class whose construct takes owner, position, a float, angle and speed, as the glop
    // and the rocket do. The owner may be null, which the edge cases use.
    template <class T>
    T* shell(PlayerInfo* who, const Vector& from, float angle, float speed) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder(new T(), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS),
                                 [&](T* b) { b->construct(who, from, 0.0f, angle, speed); });
        });
        return made;
    }
    // A still enemy shot at the point in the enemy-bullet layer.
    ProbeShot* enemyShot(const Vector& at) {
        ProbeShot* made = nullptr;
        rig.onServer([&] {
            // The shot's place is sent as an RPC from the second callback instead of being written
            // to the object here; the first callback has nothing to do.
            made = createInOrder<ProbeShot>(
                new ProbeShot(), BulletRig::layer(rig.server, LAYER_ENEMY_BULLETS), [](ProbeShot*) {},
                [&](ProbeShot* s) { GameObjectSetPositionRPC::send(s, at); });
        });
        return made;
    }
    // Asks by UID and never touches the object, so it can be used after the object has been
    // deleted.
    bool exists(NetRole* role, int32_t uid) const { return role->lookupObject(uid) != nullptr; }
    // Collects the live objects of one type from a layer in list order. The order matters to the
    // rocket test, which compares the rings one by one with their expected rates.
    template <class T>
    std::vector<T*> in(NetRole* role, int32_t layer) const {
        std::vector<T*> found;
        for (BasicLink* l = BulletRig::layer(role, layer)->firstChild; l; l = l->next)
            if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && isLive(l)) found.push_back(t);
        return found;
    }
    // Takes the server's enemy and reads the copy that the given role holds. That copy must still
    // exist, which is why the targets get far more hit points than the shots take.
    int32_t hitPointsOn(NetRole* role, ProbeEnemy* e) const {
        return GameRig::twin<ProbeEnemy>(role, e->objectUID)->hitPoints;
    }
};

}  // namespace

TEST(SatelliteAmmunition, AFlameGrowsAlongItsPathWithDamageFallingFrom700To100) {
    struct Case {
        float progress;
        float radius;
        int32_t damage;
    };
    // Both values are linear in progress p: the radius is 16 + 16p and the damage 700 - 600p. At p
    // = 0.09 that gives 17.44 and 700 - 54 = 646.
    const Case cases[] = {{0.0f, 16.0f, 700}, {0.09f, 17.44f, 646}, {0.5f, 24.0f, 400}, {1.0f, 32.0f, 100}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BulletFlamethrower::radiusAt(c.progress), c.radius) << c.progress;
        EXPECT_EQ(BulletFlamethrower::damageAt(c.progress), c.damage) << c.progress;
    }
    // Untouched, it flies 400 units in half a second and ends there.
    AmmoRig a;
    BulletFlamethrower* f = a.flame(a.owner(), Vector(-200, 0, 0), 0.0f);
    const int32_t uid = f->objectUID;
    // Seven frames at 50 units make 350, one frame short of the end, so the flame must still
    // exist.
    a.rig.frame(7);
    ASSERT_TRUE(a.exists(a.rig.server, uid));
    EXPECT_NEAR(f->position.x, -200.0f + 350.0f, 1e-3f);
    a.rig.frame(1);
    EXPECT_FALSE(a.exists(a.rig.server, uid));
    // The server drops the flame on the eighth frame; the client is given one more to follow.
    a.rig.frame(1);
    EXPECT_FALSE(a.exists(a.rig.client, uid));
}

TEST(SatelliteAmmunition, AFlameHitsEveryCircleItOverlapsAtOnceAndEnds) {
    AmmoRig a;
    // Two circles of radius 10 200 units ahead; a third the flame never reaches.
    ProbeEnemy* ahead = a.rig.target(Vector(100, 0, 0), 10.0f, 10000);
    ProbeEnemy* beside = a.rig.target(Vector(100, 25, 0), 10.0f, 10000);
    // It lies 80 off the path, while even a full-grown flame reaches only 32 + 10 = 42 to touch
    // it.
    ProbeEnemy* far = a.rig.target(Vector(100, 80, 0), 10.0f, 10000);
    BulletFlamethrower* f = a.flame(a.owner(), Vector(-100, 0, 0), 0.0f);
    const int32_t uid = f->objectUID;
    // After 150 units the flame is at x = 50 with radius 22. The circle ahead is still 50 away,
    // more than 22 + 10 = 32.
    a.rig.frame(3);
    EXPECT_EQ(a.hitPointsOn(a.rig.server, ahead), 10000) << "at p = 0.375 nothing is reached";
    a.rig.frame(1);  // p = 0.5: 200 ahead, radius 24
    EXPECT_FALSE(a.exists(a.rig.server, uid));
    a.rig.frame(1);
    for (NetRole* role : {static_cast<NetRole*>(a.rig.server), static_cast<NetRole*>(a.rig.client)}) {
        // Both circles lose the full 400 that belongs to p = 0.5; the damage is not shared between
        // them. The one beside is touched because 25 is less than 24 + 10.
        EXPECT_EQ(a.hitPointsOn(role, ahead), 10000 - 400);
        EXPECT_EQ(a.hitPointsOn(role, beside), 10000 - 400);
        EXPECT_EQ(a.hitPointsOn(role, far), 10000);
    }
    EXPECT_FALSE(a.exists(a.rig.client, uid));
}

TEST(SatelliteAmmunition, AFlameSweepsAwayTheEnemyShotsWithinItsReachOnBothPeers) {
    AmmoRig a;
    // The flame passes x = 0 at p = 0.5 with radius 24, which covers an offset of 20.
    ProbeShot* onPath = a.enemyShot(Vector(0, 20, 0));
    // Only the full-grown flame gets this one: at the end of the path the radius is 32 and the
    // shot is 28 off.
    ProbeShot* nearEnd = a.enemyShot(Vector(200, -28, 0));
    // At 40 off the path it stays outside even the final radius of 32.
    ProbeShot* outside = a.enemyShot(Vector(0, 40, 0));
    a.rig.frame(2);
    // Read while all three shots still exist, since two of them are about to be deleted.
    const int32_t uids[3] = {onPath->objectUID, nearEnd->objectUID, outside->objectUID};
    a.flame(a.owner(), Vector(-200, 0, 0), 0.0f);
    a.rig.frame(10);
    for (NetRole* role : {static_cast<NetRole*>(a.rig.server), static_cast<NetRole*>(a.rig.client)}) {
        EXPECT_FALSE(a.exists(role, uids[0]));
        EXPECT_FALSE(a.exists(role, uids[1]));
        EXPECT_TRUE(a.exists(role, uids[2]));
    }
}

TEST(SatelliteAmmunition, AGlopHitsTheFirstCircleInListOrderAndBurstsIntoAShockWave) {
    AmmoRig a;
    ProbeEnemy* first = a.rig.target(Vector(100, 15, 0), 10.0f, 100000);
    ProbeEnemy* second = a.rig.target(Vector(100, -15, 0), 10.0f, 100000);
    // At 16 units a frame, 14 frames would carry it 224 units, past the circles 200 ahead. The two
    // lie mirrored about its path, so only list order decides which is hit.
    a.shell<BulletFluGlop>(a.owner(), Vector(-100, 0, 0), 0.0f, 256.0f);
    a.rig.frame(14);
    // The shock wave hit both circles once; the glop only the first.
    EXPECT_EQ(ProbeEnemy::count(first->objectUID, true, 'd'), 2);
    EXPECT_EQ(ProbeEnemy::count(second->objectUID, true, 'd'), 1);
    EXPECT_EQ(ProbeEnemy::count(first->objectUID, false, 'd'), 2);
    // The second circle was hit by the wave alone, so its loss measures the wave's damage. Its
    // mirrored twin must have lost the same plus the glop's own 1000.
    const int32_t waveDamage = 100000 - a.hitPointsOn(a.rig.server, second);
    EXPECT_GT(waveDamage, 600);
    EXPECT_LE(waveDamage, 700);
    EXPECT_EQ(a.hitPointsOn(a.rig.server, first), 100000 - 1000 - waveDamage);
    EXPECT_EQ(a.hitPointsOn(a.rig.client, first), a.hitPointsOn(a.rig.server, first));
    const auto waves = a.in<Shockwave>(a.rig.server, LAYER_PLAYER_BULLETS);
    ASSERT_EQ(waves.size(), 1u);
    const Shockwave* w = waves[0];
    EXPECT_EQ(w->damageAtCentre, 700);
    EXPECT_EQ(w->damageAtEdge, 100);
    EXPECT_EQ(w->radius, 250.0f);
    EXPECT_EQ(w->rate, 1.0);
    EXPECT_EQ(w->damageType, 128);
    EXPECT_EQ(w->getOwningPlayer(), a.owner());
    // A ring on the client only.
    EXPECT_TRUE(a.in<ExpandingRing>(a.rig.server, LAYER_EFFECTS_FRONT).empty());
    const auto rings = a.in<ExpandingRing>(a.rig.client, LAYER_EFFECTS_FRONT);
    ASSERT_EQ(rings.size(), 1u);
    // The ring shares the wave's radius and rate.
    EXPECT_EQ(rings[0]->radius, 250.0f);
    EXPECT_EQ(rings[0]->rate, 1.0);
    EXPECT_EQ(rings[0]->innerLag, 0.5);
    EXPECT_EQ(a.rig.soundStarts(a.rig.addSound(L"bulletFluGlopSound")), 1);
}

TEST(SatelliteAmmunition, ARocketHitWipesOutEveryEnemyShotAndBurstsIntoAHugeShockWave) {
    AmmoRig a;
    ProbeEnemy* target = a.rig.target(Vector(0, 100, 0), 10.0f, 100000);
    // The shots stand at x = -300 to 180, 100 units behind the launch point, and the rocket flies
    // away from them.
    for (int i = 0; i < 5; ++i) a.enemyShot(Vector(-300.0f + 120.0f * i, -200, 0));
    a.rig.frame(2);
    // Without this check, the empty layers at the end could simply mean that the shots had never
    // reached the client.
    ASSERT_EQ(a.in<ProbeShot>(a.rig.client, LAYER_ENEMY_BULLETS).size(), 5u);
    a.shell<BulletRocket>(a.owner(), Vector(0, -100, 0), 1.5707964f, 100.0f);
    a.rig.frame(31);  // 180 units at 100 a second
    // The rocket's 5000, then the shock wave's hit near its centre.
    EXPECT_EQ(ProbeEnemy::count(target->objectUID, true, 'd'), 2);
    EXPECT_LE(a.hitPointsOn(a.rig.server, target), 100000 - 5000 - 900);
    EXPECT_GE(a.hitPointsOn(a.rig.server, target), 100000 - 5000 - 1000);
    for (NetRole* role : {static_cast<NetRole*>(a.rig.server), static_cast<NetRole*>(a.rig.client)})
        EXPECT_TRUE(a.in<ProbeShot>(role, LAYER_ENEMY_BULLETS).empty());
    const auto waves = a.in<Shockwave>(a.rig.server, LAYER_PLAYER_BULLETS);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->damageAtCentre, 1000);
    EXPECT_EQ(waves[0]->damageAtEdge, 100);
    EXPECT_EQ(waves[0]->radius, 1000.0f);
    EXPECT_EQ(waves[0]->rate, 0.5);
    EXPECT_EQ(waves[0]->damageType, 2);
    const auto rings = a.in<ExpandingRing>(a.rig.client, LAYER_EFFECTS_FRONT);
    ASSERT_EQ(rings.size(), 3u);
    // The first ring keeps pace with the wave at 0.5 and the other two are slower.
    const double rates[3] = {0.5, 0.375, 0.25};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[i]->radius, 1000.0f);
        EXPECT_EQ(rings[i]->rate, rates[i]);
    }
    auto* camera = static_cast<ShakeCamera*>(a.rig.controller(a.rig.client)->getPlayfieldBlender()->pCamera);
    // The float literal is needed: 0.1f widened to double differs from 0.1 by about 1.5e-9, far
    // beyond what EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(camera->shakeAmplitude, 0.1f);
    EXPECT_DOUBLE_EQ(camera->shakeDuration, 1.5);
    EXPECT_EQ(static_cast<ShakeCamera*>(a.rig.controller(a.rig.server)->getPlayfieldBlender()->pCamera)->shakeDuration,
              0.0);
    EXPECT_EQ(a.rig.soundStarts(a.rig.addSound(L"explosionMissile")), 1);
}

TEST(SatelliteAmmunitionEdges, WithoutAnOwnerOffScreenOrAgainstAnIntangibleEnemy) {
    struct Case {
        const char* name;
        bool bOwned;
        bool bTarget;
        bool bIntangible;
        // A hit, a shock wave, a ring on the client.
        bool bHit, bWave, bRing;
    };
    const Case cases[] = {
        {"no owner: ring and sound, no shock wave", false, true, false, true, false, true},
        {"off screen without a hit: deleted, nothing follows", true, false, false, false, false, false},
        {"an intangible enemy is flown through", true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmmoRig a;
        ProbeEnemy* target = c.bTarget ? a.rig.target(Vector(100, 0, 0), 10.0f, 100000) : nullptr;
        // The flag is sent and given a frame to take effect before the glop exists.
        if (c.bIntangible) {
            a.rig.onServer([&] { GameObjectSetIntangibleRPC::send(target, true); });
            a.rig.frame(1);
        }
        BulletFluGlop* glop = a.shell<BulletFluGlop>(c.bOwned ? a.owner() : nullptr, Vector(0, 0, 0), 0.0f, 800.0f);
        const int32_t uid = glop->objectUID;
        a.rig.frame(12);  // 600 units: past the target and off screen
        EXPECT_FALSE(a.exists(a.rig.server, uid));
        EXPECT_FALSE(a.exists(a.rig.client, uid));
        if (target) {
            // Compares two booleans, so one line covers both the hit and the miss. An unowned glop
            // still does its damage and lacks only the wave.
            EXPECT_EQ(a.hitPointsOn(a.rig.server, target) < 100000, c.bHit);
        }
        EXPECT_EQ(a.in<Shockwave>(a.rig.server, LAYER_PLAYER_BULLETS).size(), c.bWave ? 1u : 0u);
        EXPECT_EQ(a.in<ExpandingRing>(a.rig.client, LAYER_EFFECTS_FRONT).size(), c.bRing ? 1u : 0u);
        EXPECT_EQ(a.rig.soundStarts(a.rig.addSound(L"bulletFluGlopSound")), c.bRing ? 1 : 0);
    }
}

TEST(SatelliteAmmunition, ClassesAndRecordsAreNamedByTheirHashes) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    const Case cases[] = {
        {&BulletFlamethrower::classRecord, L"BulletFlamethrower"},
        {&BulletFluGlop::classRecord, L"BulletFluGlop"},
        {&BulletRocket::classRecord, L"BulletRocket"},
        {&BulletFlamethrowerConstructRPC::classRecord, L"RPC_BulletFlamethrower_construct"},
        {&BulletFlamethrowerSetDamageRPC::classRecord, L"RPC_BulletFlamethrower_setDamage"},
        {&BulletFluGlopConstructRPC::classRecord, L"RPC_BulletFluGlop_construct"},
        {&BulletFluGlopCollideAtRPC::classRecord, L"RPC_BulletFluGlop_collideAt"},
        {&BulletRocketConstructRPC::classRecord, L"RPC_BulletRocket_construct"},
        {&BulletRocketCollideAtRPC::classRecord, L"RPC_BulletRocket_collideAt"},
    };
    // Each ID must be the hash of the exact name, so renaming a class or an RPC changes its ID.
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, hashClassName(c.name)) << c.name;
    // Damage, type mask and cap as each kind starts.
    GameRig rig;
    rig.addDataSetStubs(4);
    // These objects are built bare on the stack, without construct or a layer, so the values are
    // the constructors' own. The flame's damage of 1 is not what it deals in flight, where
    // damageAt gives 700 down to 100.
    rig.onServer([&] {
        BulletFlamethrower flame;
        BulletFluGlop glop;
        BulletRocket rocket;
        EXPECT_EQ(flame.damage, 1);
        EXPECT_EQ(flame.damageTypeMask, 2);
        EXPECT_TRUE(flame.bCapDamage);
        EXPECT_EQ(glop.damage, 1000);
        EXPECT_EQ(glop.damageTypeMask, 128);
        EXPECT_FALSE(glop.bCapDamage);
        EXPECT_EQ(rocket.damage, 5000);
        EXPECT_EQ(rocket.damageTypeMask, 2);
        EXPECT_FALSE(rocket.bCapDamage);
    });
}
