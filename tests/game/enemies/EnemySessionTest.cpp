// Enemies in a local game of a server and a client: creation, the damage
// rule from both kinds of source, death with score and statistics, and
// vanishing at the wave's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "EnemyProbes.h"
#include "fx/DriftingTextLabel.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

namespace {

// Falls back to the controller itself when it has no enemies layer, so the caller gets a usable
// parent either way. The role must already have a controller, as it is not tested for null.
OqaBase* enemyLayer(NetRole* role) {
    GameController* gc = GameRig::controllerOf(role);
    return gc->getLayer(LAYER_ENEMIES) ? gc->getLayer(LAYER_ENEMIES) : gc;
}

// Null when the root is of another class, has no player list, or the list is empty; callers must
// check. The cast of the child is unchecked and relies on the list holding PlayerInfo objects.
PlayerInfo* firstPlayer(NetRole* role) {
    MyRootObject* root = dynamic_cast<MyRootObject*>(role->root);
    return root && root->playerInfoList ? static_cast<PlayerInfo*>(root->playerInfoList->firstChild) : nullptr;
}

// A plain game object owned by the player (or by nobody), on every peer.
GameObject* makeShooter(GameRig& rig, PlayerInfo* owner) {
    GameObject* shooter = nullptr;
    rig.onServer([&] {
        // The empty function means that no construct call is sent for a plain GameObject. The
        // owner is set by a call afterwards, so the client's copy receives it too, during the two
        // steps below.
        shooter = createInOrder(new GameObject(), GameRig::controllerOf(rig.server), [](GameObject*) {});
        if (owner) GameObjectSetPlayerOwnerRPC::send(shooter, owner);
    });
    rig.step(2);
    return shooter;
}

// Sets a controller field on the server and the client alike.
template <class Fn>
void onBothControllers(GameRig& rig, Fn fn) {
    // Writes straight into the two controllers without a remote call. A client that joined late is
    // not touched.
    fn(GameRig::controllerOf(rig.server));
    fn(GameRig::controllerOf(rig.client));
}

}  // namespace

// Follows one enemy to its copy on the first client and then to a client that joins afterwards.
// Both copies must agree with the server in UIDs and hit points, not merely exist.
TEST(EnemySession, CreationGivesEveryPeerTheSameEnemy) {
    GameRig rig(fullGame());
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 10);
    rig.step(3);
    ProbeEnemy* twin = rig.twinOnClient(enemy);
    ASSERT_NE(twin, nullptr);
    // On a mismatch the server's object tree is printed with the failure.
    EXPECT_TRUE(rig.inLockStep()) << GameRig::describeTree(*rig.server, false);
    // The navigator and the drop container under the same UIDs, the
    // navigator driving the enemy on each peer.
    ASSERT_NE(enemy->navigator.get(), nullptr);
    // The navigator and the container are separate objects with UIDs of their own, so finding the
    // enemy's copy does not prove that these match; they are tested for null before their UIDs are
    // read.
    ASSERT_NE(enemy->carried.get(), nullptr);
    ASSERT_NE(twin->navigator.get(), nullptr);
    ASSERT_NE(twin->carried.get(), nullptr);
    EXPECT_EQ(twin->navigator->objectUID, enemy->navigator->objectUID);
    EXPECT_EQ(twin->carried->objectUID, enemy->carried->objectUID);
    // The owner must be the client's own copy of the enemy, not the server's object, which lives
    // in the same process.
    EXPECT_EQ(twin->navigator->pOwner.get(), twin);
    EXPECT_EQ(twin->hitPoints, 10);
    EXPECT_EQ(GameRig::controllerOf(rig.server)->getAwards().waveStats.enemiesSpawned.get(), 1);
    // The client counts the spawn itself, and exactly once.
    EXPECT_EQ(GameRig::controllerOf(rig.client)->getAwards().waveStats.enemiesSpawned.get(), 1);

    // A late joiner gets the same enemy.
    GameClient* late = rig.joinLateClient();
    // This client did not exist when the enemy was made, so it must get the enemy's current state
    // on joining, including the 10 hit points set after construction.
    ASSERT_NE(late, nullptr);
    ProbeEnemy* lateTwin = rig.twinOnClient(enemy, late);
    ASSERT_NE(lateTwin, nullptr);
    EXPECT_TRUE(GameRig::sameTrees(*rig.server, *late, false));
    ASSERT_NE(lateTwin->navigator.get(), nullptr);
    ASSERT_NE(lateTwin->carried.get(), nullptr);
    EXPECT_EQ(lateTwin->navigator->objectUID, enemy->navigator->objectUID);
    EXPECT_EQ(lateTwin->carried->objectUID, enemy->carried->objectUID);
    EXPECT_EQ(lateTwin->hitPoints, 10);
    EXPECT_TRUE(lateTwin->bBlocksWaveEnd);
}

// Runs each row twice, as a remote call that computes on both peers and as a hit dealt on the
// server alone, and expects equal results.
TEST(EnemySession, DamageRuleFromEveryKindOfSource) {
    struct Case {
        const char* name;
        int32_t difficulty;
        int32_t amount, type;
        int32_t immune, resistant, vulnerable;
        int32_t maxDamagePerHit;
        bool bCapped;
        bool bBonus;
        int32_t damage;
    };
    // The last column is the damage from 100 hit points. Difficulty 1 turns 10 into 5 and
    // difficulty 2 into 3. A cap of 5 cuts 40 to 5 just for a capped hit, and caps of -1 and 0
    // mean none. Immunity beats vulnerability: type 2 with both masks at 2 deals 0, while type 1
    // against an immune mask of 2 still deals 10.
    const Case cases[] = {
        {"plain", 0, 10, 1, 0, 0, 0, -1, false, false, 10},
        {"difficulty 2", 2, 10, 1, 0, 0, 0, -1, false, false, 3},
        {"difficulty 1", 1, 10, 1, 0, 0, 0, -1, false, false, 5},
        {"immune and vulnerable", 0, 10, 2, 2, 0, 2, -1, false, false, 0},
        {"immune to another type", 0, 10, 1, 2, 0, 0, -1, false, false, 10},
        {"capped at 5", 0, 40, 1, 0, 0, 0, 5, true, false, 5},
        {"cap 5, uncapped hit", 0, 40, 1, 0, 0, 0, 5, false, false, 40},
        {"cap -1", 0, 40, 1, 0, 0, 0, -1, true, false, 40},
        {"cap 0", 0, 40, 1, 0, 0, 0, 0, true, false, 40},
        {"resistant", 0, 20, 4, 0, 4, 0, -1, false, false, 17},
        {"vulnerable", 0, 20, 4, 0, 0, 4, -1, false, false, 25},
        {"bonus in a local game", 0, 10, 1, 0, 0, 0, -1, false, true, 12},
    };
    GameRig rig(fullGame());
    for (const Case& c : cases) {
        for (bool bEveryPeer : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (bEveryPeer ? ", in a call on every peer" : ", from the server"));
            // The rig is shared by the 24 passes, so difficulty and bonus are written anew each
            // time; otherwise a row would inherit the previous one's settings.
            onBothControllers(rig, [&](GameController* gc) {
                gc->setDifficulty(c.difficulty);
                gc->setUnlockable(30, c.bBonus);
            });
            ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 100);
            rig.onServer([&] {
                // Plain field writes on the server's enemy, which no call carries over; the
                // client's copy gets the same values by hand below.
                enemy->immuneMask = c.immune;
                enemy->resistantMask = c.resistant;
                enemy->vulnerableMask = c.vulnerable;
                enemy->maxDamagePerHit = c.maxDamagePerHit;
            });
            rig.step(2);
            ProbeEnemy* twin = rig.twinOnClient(enemy);
            ASSERT_NE(twin, nullptr);
            // Every peer computes from its own copy: the masks and the cap there too.
            twin->immuneMask = c.immune;
            twin->resistantMask = c.resistant;
            twin->vulnerableMask = c.vulnerable;
            twin->maxDamagePerHit = c.maxDamagePerHit;

            // Starts at -1, as 0 is a valid result for an immune enemy and could hide a hit that
            // never ran.
            int dealt = -1;
            rig.onServer([&] {
                if (bEveryPeer) {
                    // The call has already run on the server when it returns, so lastDamage can be
                    // read on the next line. The client runs it during the steps below.
                    enemy->hit(nullptr, c.amount, c.type, c.bCapped);
                    dealt = enemy->lastDamage;
                } else {
                    // Bypasses local_hit, so lastDamage stays -1 on both peers and the twin's
                    // value is compared only in the other variant. The client's hit points must
                    // still follow.
                    dealt = enemy->takeDamage(nullptr, nullptr, c.amount, c.type, c.bCapped, nullptr, enemy->position);
                }
            });
            rig.step(2);
            EXPECT_EQ(dealt, c.damage);
            if (bEveryPeer) {
                EXPECT_EQ(twin->lastDamage, c.damage);
            }
            EXPECT_EQ(enemy->hitPoints, 100 - c.damage);
            EXPECT_EQ(twin->hitPoints, enemy->hitPoints);
            // Exactly one of the two handlers may run: damage 17 gives one damage call and no
            // zero-damage call, damage 0 the reverse.
            const int zero = c.damage == 0 ? 1 : 0;
            for (ProbeEnemy* e : {enemy, twin}) {
                EXPECT_EQ(e->zeroDamageCalls, zero);
                EXPECT_EQ(e->damageCalls, 1 - zero);
                EXPECT_EQ(e->deaths, 0);
            }
            // Removes the enemy before the next pass; the final lock-step check then covers the
            // deletions as well.
            rig.onServer([&] { enemy->requestDelete(); });
            rig.step(2);
        }
    }
    EXPECT_TRUE(rig.inLockStep());
}

// A second client changes the rule with nothing else set: 10 becomes 7, leaving 93 of 100 on the
// first client's copy too.
TEST(EnemySession, TwoPlayersShareTheDamage) {
    GameRig rig(fullGame());
    ASSERT_NE(rig.joinLateClient(), nullptr);
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 100);
    rig.step(2);
    int dealt = -1;
    rig.onServer([&] { dealt = enemy->takeDamage(nullptr, nullptr, 10, 1, false, nullptr, enemy->position); });
    rig.step(2);
    EXPECT_EQ(dealt, 7);
    EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 93);
}

// Uses game type 2 with the same unlockable that turned 10 into 12 in the local game above; here
// the hit must stay at 10.
TEST(EnemySession, DamageBonusOnlyOnOneMachine) {
    GameRig rig(fullGame(2));
    onBothControllers(rig, [](GameController* gc) { gc->setUnlockable(30, true); });
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 100);
    rig.step(10);
    rig.onServer([&] { enemy->hit(nullptr, 10, 1, false); });
    rig.step(10);
    EXPECT_EQ(enemy->lastDamage, 10);
    EXPECT_EQ(rig.twinOnClient(enemy)->hitPoints, 90);
}

TEST(EnemySession, OverkillDiesOnceOnEveryPeer) {
    for (bool bEveryPeer : {true, false}) {
        SCOPED_TRACE(bEveryPeer ? "in a call on every peer" : "from the server");
        GameRig rig(fullGame());
        ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 15);
        rig.step(2);
        ProbeEnemy* twin = rig.twinOnClient(enemy);
        ASSERT_NE(twin, nullptr);
        // Saved while the enemy exists. It is deleted during the steps below, after which neither
        // pointer may be read and the static event list is the remaining witness.
        const int32_t uid = enemy->objectUID;
        // The list is static and still holds events from earlier tests and from the first pass of
        // this loop.
        ProbeEnemy::events.clear();
        rig.onServer([&] {
            if (bEveryPeer)
                enemy->hit(nullptr, 40, 1, false);
            else
                enemy->takeDamage(nullptr, nullptr, 40, 1, false, nullptr, enemy->position);
            // A further hit in the same frame does nothing.
            EXPECT_EQ(enemy->takeDamage(nullptr, nullptr, 40, 1, false, nullptr, enemy->position), 0);
            // Hit points are not clamped at zero: 15 - 40 = -25. Had the second hit counted, they
            // would be -65.
            EXPECT_EQ(enemy->hitPoints, -25);
        });
        // The statistic counts the 15 points the enemy had, not the 40 dealt.
        EXPECT_EQ(GameRig::controllerOf(rig.server)->getAwards().waveStats.enemyDamageDealt.get(), 15);
        rig.step(5);
        for (bool bOnServer : {true, false}) {
            SCOPED_TRACE(bOnServer ? "server" : "client");
            // The fatal hit logs 'd' and 'k' together, so one of each means a single hit; a second
            // run of either handler on this side would make it 2.
            EXPECT_EQ(ProbeEnemy::count(uid, bOnServer, 'd'), 1);
            EXPECT_EQ(ProbeEnemy::count(uid, bOnServer, 'k'), 1);
            EXPECT_EQ(ProbeEnemy::count(uid, bOnServer, 'x'), 1);
            EXPECT_EQ(ProbeEnemy::count(uid, bOnServer, 'z'), 0);
        }
        // Gone everywhere.
        EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(GameRig::controllerOf(rig.server)->getAwards().waveStats.enemiesKilled.get(), 1);
        EXPECT_EQ(GameRig::controllerOf(rig.client)->getAwards().waveStats.enemiesKilled.get(), 1);
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(EnemySession, DeathScoresForTheKillersPlayer) {
    // 10 points times 1, 3 and 9; nothing without an owner.
    struct Case {
        int32_t difficulty;
        bool bOwned;
        bool bCounted;
        int32_t score;
        int32_t kills;
    };
    // The last two rows separate score from statistics: without an owner the kill still counts but
    // scores 0, and an uncounted enemy scores 10 with no kill recorded.
    const Case cases[] = {
        {0, true, true, 10, 1}, {1, true, true, 30, 1}, {2, true, true, 90, 1},
        {0, false, true, 0, 1}, {0, true, false, 10, 0},
    };
    for (const Case& c : cases) {
        // Packs the row into one number: difficulty 1, owned and counted gives 10 + 2 + 1 = 13.
        SCOPED_TRACE(c.difficulty * 10 + c.bOwned * 2 + c.bCounted);
        GameRig rig(fullGame());
        // Past the wave's first 5 s: no early-kill bonus.
        onBothControllers(rig, [&](GameController* gc) {
            gc->setDifficulty(c.difficulty);
            gc->getAwards().waveStats.playTime = 10.0;
        });
        PlayerInfo* player = firstPlayer(rig.server);
        ASSERT_NE(player, nullptr);
        // The score is compared as a difference, so whatever the player already had does not
        // matter.
        const int32_t scoreBefore = player->score;
        GameObject* shooter = makeShooter(rig, c.bOwned ? player : nullptr);
        ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 5);
        rig.onServer([&] {
            enemy->points = 10;
            enemy->bCountedInStatistics = c.bCounted;
        });
        rig.step(2);
        ProbeEnemy* twin = rig.twinOnClient(enemy);
        ASSERT_NE(twin, nullptr);
        // Each peer works from its own copy's fields, so the twin needs the same points and flag
        // before the hit arrives.
        twin->points = 10;
        twin->bCountedInStatistics = c.bCounted;
        // 100 against 5 hit points kills even at difficulty 2, which cut 10 to 3 in the damage
        // test.
        rig.onServer([&] { enemy->hit(shooter, 100, 1, false); });
        rig.step(3);
        PlayerInfo* playerTwin = rig.twinOnClient(player);
        ASSERT_NE(playerTwin, nullptr);
        EXPECT_EQ(player->score - scoreBefore, c.score);
        EXPECT_EQ(playerTwin->score, player->score);
        // The casts give both list entries one type, which the loop over a braced list requires.
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
            EXPECT_EQ(GameRig::controllerOf(role)->getAwards().waveStats.enemiesKilled.get(), c.kills);
    }
}

// Three enemies play three parts: one leaves, one blocks, and one does both. The leaver's two
// seconds may start only when no blocker is left.
TEST(EnemySession, LeavingEnemyVanishesAfterTwoSecondsWithoutBlockers) {
    GameRig rig(fullGame());
    ProbeEnemy* leaver = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 5);
    ProbeEnemy* blocker = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 5);
    ProbeEnemy* both = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 5);
    rig.onServer([&] {
        EnemySetLeaveAtWaveEndRPC::send(leaver);
        EnemySetLeaveAtWaveEndRPC::send(both);
    });
    rig.step(2);
    // The third keeps blocking: a leaving enemy that blocks never vanishes.
    rig.onServer([&] { both->bBlocksWaveEnd = true; });
    // Set after the two steps that deliver the leave call, since that call stops an enemy from
    // blocking; written earlier, the flag would be lost.
    rig.twinOnClient(both)->bBlocksWaveEnd = true;
    // 150 frames of 0.02 s make 3 s, more than the delay, so a timer that ignored the blockers
    // would show.
    rig.step(150);
    EXPECT_EQ(leaver->vanishes, 0);
    const int32_t leaverUID = leaver->objectUID;
    rig.onServer([&] { blocker->requestDelete(); });
    rig.step(2);
    // Only "both" blocks now: still nothing.
    rig.step(150);
    EXPECT_EQ(leaver->vanishes, 0);
    const int32_t bothUID = both->objectUID;
    rig.onServer([&] { both->bBlocksWaveEnd = false; });
    rig.twinOnClient(both)->bBlocksWaveEnd = false;
    // Two seconds without blockers (100 frames of 0.02 s) are not enough.
    rig.step(100);
    // Checked by UID first, and fatally, because the next line reads through a pointer that would
    // dangle if the leaver were already gone.
    ASSERT_NE(rig.server->lookupObject(leaverUID), nullptr);
    EXPECT_EQ(leaver->vanishes, 0);
    // Five more frames bring the time to 2.1 s, enough for the vanishing and for the deletion to
    // reach the client.
    rig.step(5);
    EXPECT_EQ(rig.server->lookupObject(leaverUID), nullptr);
    EXPECT_EQ(rig.client->lookupObject(leaverUID), nullptr);
    EXPECT_EQ(rig.server->lookupObject(bothUID), nullptr);
    EXPECT_TRUE(rig.inLockStep());
}

TEST(EnemySession, AutofireShotsReachTheClientWithoutZ) {
    GameRig rig(fullGame());
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 5);
    rig.onServer([&] {
        // Set up on the server alone; the client's copy keeps its timer at 0, as the last check
        // confirms.
        enemy->setAutofire(1, 3, 0.1, 0.1, 0.05, 0.0);
        // A nonzero z makes the point: the server fires from z 7, and the client must see 0 with x
        // and y intact.
        enemy->position = Vector(12.5f, -40.0f, 7.0f);
        enemy->updateVisuals();
    });
    rig.step(20);
    ProbeEnemy* twin = rig.twinOnClient(enemy);
    ASSERT_NE(twin, nullptr);
    ASSERT_FALSE(enemy->attackPositions.empty());
    // The client runs the shots the server sent it, no more.
    EXPECT_GE(twin->attackPositions.size() + 2, enemy->attackPositions.size());
    // Without a shot the loop below would check nothing and pass.
    ASSERT_FALSE(twin->attackPositions.empty());
    for (const Vector& p : twin->attackPositions) {
        EXPECT_FLOAT_EQ(p.x, 12.5f);
        EXPECT_FLOAT_EQ(p.y, -40.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    // The client's own timer never fires.
    EXPECT_EQ(twin->nextFireTime, 0.0);
}

TEST(EnemySession, DamageNumbersOnlyOnClientsWithTheOption) {
    GameRig rig(fullGame());
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, enemyLayer(rig.server), 100);
    rig.step(2);
    auto labels = [](NetRole* role) {
        std::vector<DriftingTextLabel*> found;
        // Not tested for null: the layer exists because fullGame builds the whole controller.
        OqaBase* layer = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_FRONT);
        for (BasicLink* link = layer->firstChild; link; link = link->next)
            if (auto* label = dynamic_cast<DriftingTextLabel*>(static_cast<OqaBase*>(link))) found.push_back(label);
        return found;
    };
    // Without the option: nothing anywhere.
    rig.onServer([&] { enemy->hit(nullptr, 10, 1, false); });
    rig.step(2);
    EXPECT_TRUE(labels(rig.server).empty());
    EXPECT_TRUE(labels(rig.client).empty());
    // With it: "-10" in red on the client only, drifting up.
    onBothControllers(rig, [](GameController* gc) { gc->setUnlockable(13, true); });
    rig.onServer([&] { enemy->hit(nullptr, 10, 1, false); });
    // A single step delivers the hit and leaves the label far from the end of its 0.75 s.
    rig.step(1);
    EXPECT_TRUE(labels(rig.server).empty());
    const std::vector<DriftingTextLabel*> shown = labels(rig.client);
    // Two hits have landed by now, but the first came before the option was on, so exactly one
    // label is right.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, L"-10");
    EXPECT_EQ(shown[0]->color, 0xff0000ffu);
    EXPECT_EQ(shown[0]->showTime, 0.75);
    EXPECT_GT(shown[0]->velocity.y, 0.0f);
    // A hit that does nothing shows nothing.
    rig.onServer([&] {
        enemy->immuneMask = 1;
        enemy->hit(nullptr, 10, 1, false);
    });
    // The client decides for itself whether the hit does anything. Its mask must be set before the
    // next step delivers the call, or it would show a second label.
    rig.twinOnClient(enemy)->immuneMask = 1;
    rig.step(1);
    // The one label left is the earlier "-10", still within its show time.
    EXPECT_EQ(labels(rig.client).size(), 1u);
}
