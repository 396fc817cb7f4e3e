// What one hit counts: shots fired when the bullet gets its owner, the
// impact and the damage tally of the owner, the damage the target takes,
// and the removal of a bullet that dies on hit; on every peer.
#include <gtest/gtest.h>

#include <cstdint>

#include "../enemies/EnemyProbes.h"
#include "BulletProbes.h"
#include "BulletRig.h"
#include "app/Stats.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletRPCs.h"
#include "game/vocabulary/PlayLayer.h"

// Each case plays one hit in a game of its own and then compares both peers with the same expected
// numbers, so a count that is made on one side alone fails the test.
TEST(BulletStats, ShotsImpactsTallyAndRemoval) {
    struct Case {
        const char* name;
        bool bOwner;
        bool bCountsInStats;
        bool bDiesOnHit;
        bool bImmune;
        int32_t shotsFired;
        int32_t shotsImpacted;
        int32_t tally;
        int32_t hitPointsLeft;
        bool bRemoved;
    };
    // The target starts with 1000 hit points and a hit takes 100, which leaves 900 unless it is
    // immune. With the counts off the shot is not counted as fired, yet its impact and its 100 of
    // tally are.
    const Case cases[] = {
        {"owned", true, true, true, false, 1, 1, 100, 900, true},
        {"no owner", false, true, true, false, 0, 0, 0, 900, true},
        {"counts off", true, false, true, false, 0, 1, 100, 900, true},
        {"immune target", true, true, true, true, 1, 1, 0, 1000, true},
        {"survives its hit", true, true, false, false, 1, 1, 100, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        ProbeEnemy* enemy = rig.target(Vector(0, 100, 0), 20);
        if (c.bImmune) {
            // The same bit as the shot's damageTypeMask below: the hit still counts as an impact
            // and removes the shot, but takes no hit points and adds nothing to the tally.
            enemy->immuneMask = 8;
            rig.twinOnClient(enemy)->immuneMask = 8;
        }
        // Made alike on both peers, then owned through the call that runs on both.
        ProbeShot* shot = nullptr;
        rig.onServer([&] {
            shot = createInOrder(new ProbeShot(), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS),
                                 [](ProbeShot*) {});
        });
        rig.frame(2);
        ProbeShot* twin = rig.twinOnClient(shot);
        ASSERT_NE(twin, nullptr);
        // The flags have to be in place on both copies before the owner is sent, because the shot
        // is counted as fired when the owner arrives.
        for (ProbeShot* copy : {shot, twin}) {
            copy->bCountsInStats = c.bCountsInStats;
            copy->bDiesOnHit = c.bDiesOnHit;
            copy->damage = 100;
            copy->damageTypeMask = 8;
        }
        PlayerInfo* owner = c.bOwner ? rig.serverPlayer() : nullptr;
        // Sent with a null owner too, so that case runs through the same call.
        rig.onServer([&] { BulletSetPlayerOwnerRPC::send(shot, owner); });
        rig.frame(2);
        // Read before the hit: a shot that dies on it is deleted in the frames that follow, and
        // the pointer must not be used then.
        const int32_t uid = shot->objectUID;
        // Called by hand, as this kind never finds a circle itself.
        rig.onServer([&] { shot->collide(BulletRig::circleOf(enemy)); });
        rig.frame(2);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            SCOPED_TRACE(role == rig.server ? "server" : "client");
            const Stats& stats = rig.controller(role)->getAwards().waveStats;
            EXPECT_EQ(stats.shotsFired.get(), c.shotsFired);
            EXPECT_EQ(stats.shotsImpacted.get(), c.shotsImpacted);
            EXPECT_EQ(role->lookupObject(uid) == nullptr, c.bRemoved);
        }
        EXPECT_EQ(rig.serverPlayer()->damageTally, c.tally);
        EXPECT_EQ(rig.clientPlayer()->damageTally, c.tally);
        EXPECT_EQ(enemy->hitPoints, c.hitPointsLeft);
        EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, c.hitPointsLeft);
    }
}
