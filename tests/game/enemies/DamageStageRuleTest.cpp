#include "game/enemies/DamageStageRule.h"

#include <gtest/gtest.h>

TEST(DamageStageRule, EqualStagesOfTheMaximum) {
    struct Case {
        int stages;
        int maxHitPoints;
        int hitPoints;
        int stage;
    };
    const Case cases[] = {
        {4, 100, 100, 0}, {4, 100, 76, 0}, {4, 100, 75, 1}, {4, 100, 50, 2}, {4, 100, 25, 3},
        {4, 100, 1, 3},   {3, 100, 67, 1}, {3, 100, 66, 1}, {3, 100, 34, 2}, {3, 100, 33, 2},
        // Above the maximum: undamaged.
        {4, 100, 101, 0}, {4, 100, 1000, 0},
        // One stage is always stage 0.
        {1, 100, 1, 0}, {1, 100, -5, 0},
        // A boss body: 160,000 in four stages of 40,000.
        {4, 160000, 120001, 0}, {4, 160000, 120000, 1}, {4, 160000, 80000, 2}, {4, 160000, 40000, 3},
        // Fewer hit points than stages: step 0, the last stage at once.
        {4, 3, 3, 3}, {4, 3, 4, 0},
        // Dead or overkilled stays in the last stage.
        {4, 100, -25, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stage, DamageStageRule::stageFor(c.stages, c.maxHitPoints, c.hitPoints))
            << c.stages << " stages, max " << c.maxHitPoints << ", hp " << c.hitPoints;
}
