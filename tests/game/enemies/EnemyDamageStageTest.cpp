// Damage stages of a single enemy on every peer: stage changes, their
// points, the killing hit, and a late joiner's stage.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "EnemyProbes.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/DropKind.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

TEST(EnemyDamageStage, HitsStepThroughTheStages) {
    GameRig rig(fullGame());
    GameController* gc = GameRig::controllerOf(rig.server);
    // Past the wave's first 5 s: no early-kill bonus.
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
        GameRig::controllerOf(role)->getAwards().waveStats.playTime = 10.0;
    MyRootObject* root = dynamic_cast<MyRootObject*>(rig.server->root);
    ASSERT_NE(root, nullptr);
    PlayerInfo* player = static_cast<PlayerInfo*>(root->playerInfoList->firstChild);
    ASSERT_NE(player, nullptr);
    GameObject* shooter = nullptr;
    rig.onServer([&] {
        shooter = createInOrder(new GameObject(), gc, [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(shooter, player);
    });
    StagedProbe* enemy = makeEnemyOnServer<StagedProbe>(rig, gc->getLayer(LAYER_ENEMIES), 100);
    rig.onServer([&] { enemy->pointsPerStage = 10; });
    rig.step(2);
    StagedProbe* twin = rig.twinOnClient(enemy);
    ASSERT_NE(twin, nullptr);
    twin->pointsPerStage = 10;
    EXPECT_EQ(twin->damageStage, 0);
    const int32_t scoreBefore = player->score;

    struct Step {
        int32_t amount;
        int32_t stage;
        int changes;
        int32_t points;
    };
    const Step steps[] = {
        {24, 0, 0, 0},   // 76: still undamaged
        {1, 1, 1, 10},   // 75: stage 1
        {50, 3, 2, 20},  // 25: across two stages, one change, points once
        {24, 3, 2, 20},  // 1: no new stage
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.amount);
        const int showsBefore = enemy->shows;
        rig.onServer([&] { enemy->takeDamage(nullptr, shooter, s.amount, 1, false, nullptr, enemy->position); });
        rig.step(2);
        for (StagedProbe* e : {enemy, twin}) {
            EXPECT_EQ(e->damageStage, s.stage);
            EXPECT_EQ(e->changes, s.changes);
        }
        EXPECT_EQ(enemy->shows, showsBefore + 1);
        EXPECT_EQ(player->score - scoreBefore, s.points);
        EXPECT_EQ(rig.twinOnClient(player)->score, player->score);
    }

    // A late joiner shows the stage at once.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    StagedProbe* lateTwin = rig.twinOnClient(enemy, late);
    ASSERT_NE(lateTwin, nullptr);
    EXPECT_EQ(lateTwin->maxHitPoints, 100);
    EXPECT_EQ(lateTwin->damageStage, 3);
    EXPECT_GE(lateTwin->shows, 1);

    // The killing hit changes nothing and shows nothing (looked at before
    // the dead enemy is deleted).
    rig.onServer([&] {
        const int showsBefore = enemy->shows;
        enemy->takeDamage(nullptr, shooter, 40, 1, false, nullptr, enemy->position);
        EXPECT_LE(enemy->hitPoints, 0);
        EXPECT_EQ(enemy->changes, 2);
        EXPECT_EQ(enemy->shows, showsBefore);
        EXPECT_EQ(enemy->damageStage, 3);
    });
    rig.step(3);
    EXPECT_EQ(player->score - scoreBefore, 20);
}

TEST(EnemyDamageStageDeathTest, StagesMustBeSet) {
    Oqa engine{Oqa::BareTag{}};
    StagedProbe enemy;
    enemy.classprop_numDamageStages = 0;
    EXPECT_FATAL(enemy.calcDamageStage(nullptr), "classprop_numDamageStages>0");
}

// Outside a game an enemy's every use of the play field stops at the same
// check, named as the controller it stands for.
TEST(EnemyDeathTest, WithoutAGameThePlayFieldCheckIsGC) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        const char* name;
        std::function<void(ProbeEnemy&)> use;
    };
    const Case cases[] = {
        {"scaleByPlanet", [](ProbeEnemy&) { Enemy::scaleByPlanet(nullptr, 1, 2); }},
        {"takeDamage",
         [](ProbeEnemy& enemy) {
             enemy.hitPoints = 5;
             enemy.takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector());
         }},
        {"server_makeCarried",
         [](ProbeEnemy& enemy) {
             enemy.setCarried(DROP_ATOM, 1, 1.0f);
             enemy.server_calcCarried();
         }},
        {"randomGiftType", [](ProbeEnemy&) { Enemy::randomGiftType(false); }},
        {"local_createKeyGlow", [](ProbeEnemy& enemy) { enemy.local_createKeyGlow(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy enemy;
        EXPECT_FATAL(c.use(enemy), regexLiteral(std::string("Statement: GC!=NULL\n Function: ") + c.name + "()"));
    }
}
