/*
 * Checks how a group's damage stage follows from its hit points, and when the hooks for it run.
 * The tests set the stage count and hit points on a bare body directly, then call either the
 * calculation alone or the damage handler that also runs the hooks. The stage count must be set
 * before either call, since the calculation stops fatally without one.
 */
#include "game/enemies/EnemyGroupDamageStage.h"

#include <gtest/gtest.h>

#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// Counts the hooks.
class StagedBody : public EnemyGroupDamageStage {
public:
    int shown = 0;
    int changed = 0;
    void showDamageStage() override { ++shown; }
    void onDamageStageChanged() override { ++changed; }
};

}  // namespace

TEST(EnemyGroupDamageStage, StagesDivideTheMaximumEqually) {
    struct Case {
        int32_t stages;
        int32_t maxHitPoints;
        int32_t hitPoints;
        int32_t expected;
    };
    // With 4 stages of 160000 each stage spans 40000, and a boundary belongs to the more damaged
    // side: 120001 is stage 0, 120000 is stage 1. The last stage reaches down to 1 hit point. With
    // a maximum of 3, smaller than the stage count, full hit points already give stage 3.
    const Case cases[] = {
        {4, 160000, 160001, 0}, {4, 160000, 160000, 0}, {4, 160000, 120001, 0}, {4, 160000, 120000, 1},
        {4, 160000, 80000, 2},  {4, 160000, 40000, 3},  {4, 160000, 1, 3},      {1, 160000, 1, 0},
        {1, 160000, 0, 0},      {4, 3, 3, 3},           {4, 3, 4, 0},
    };
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stages << " " << c.maxHitPoints << " " << c.hitPoints);
        StagedBody body;
        body.classprop_numDamageStages = c.stages;
        body.maxHitPoints = c.maxHitPoints;
        body.hitPoints = c.hitPoints;
        body.calcDamageStage(nullptr);
        EXPECT_EQ(body.damageStage, c.expected);
    }
}

TEST(EnemyGroupDamageStage, HooksOnHitsButNotOnTheKillingOne) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    StagedBody body;
    body.classprop_numDamageStages = 4;
    body.maxHitPoints = 100;
    body.hitPoints = 90;
    // 90 of 100 is still above the first boundary at 75, so the hit is shown without a stage
    // change.
    body.local_onDamageTaken(nullptr, nullptr, false, Vector());
    EXPECT_EQ(body.shown, 1);
    EXPECT_EQ(body.changed, 0);
    // 90 -> 20 skips two stages: one change.
    body.hitPoints = 20;
    body.local_onDamageTaken(nullptr, nullptr, false, Vector());
    EXPECT_EQ(body.damageStage, 3);
    EXPECT_EQ(body.shown, 2);
    EXPECT_EQ(body.changed, 1);
    body.hitPoints = 0;
    // The third argument marks the killing hit; both counters must stay as they were.
    body.local_onDamageTaken(nullptr, nullptr, true, Vector());
    EXPECT_EQ(body.shown, 2);
    EXPECT_EQ(body.changed, 1);
    EXPECT_TRUE(body.getRuntimeClass()->isDerivedFrom(&EnemyGroup::classRecord));
    EXPECT_EQ(EnemyGroupDamageStage::classRecord.classID, 0x972b4fdeu);
}

TEST(EnemyGroupDamageStage, NoStageCountIsFatal) {
    EXPECT_FATAL(
        {
            GameRig rig(GameRig::Setup{.joinFrames = 0});
            StagedBody body;
            body.calcDamageStage(nullptr);
        },
        "classprop_numDamageStages>0");
}
