// The storm spark's run: its streak grows while the head leads and the spark
// asks to be deleted once the tail passes the head.
#include "game/effects/StormSpark.h"

#include <gtest/gtest.h>

#include "engine/gfx/Skin.h"
#include "support/ShipRig.h"

TEST(StormSpark, StreakPeaksWhenTheTailStartsAndEndsWhenItPassesTheHead) {
    ShipRig rig;
    Skin skin;
    skin.size.width = 32.0f;
    skin.size.height = 8.0f;
    // Length 100 upwards from (10, 20), four runs per second.
    StormSpark spark(&skin, 0x80FF0000u, 10.0f, 20.0f, 0.0f, 100.0f, 1.5707964f, 4.0);
    EXPECT_TRUE(spark.bSkipVisibility);
    EXPECT_FLOAT_EQ(spark.scale.x, 0.0f);
    EXPECT_FLOAT_EQ(spark.rotation.z, 1.5707964f);
    EXPECT_EQ(spark.color, 0x80FF0000u);

    // d = 0.25 after 1/16 s: the head at 43.75, no tail yet.
    spark.tick(0, 1.0 / 16);
    EXPECT_NEAR(spark.position.x, 10.0f, 1e-3);
    EXPECT_NEAR(spark.position.y, 20.0f + 43.75f, 1e-3);
    EXPECT_NEAR(spark.scale.x, 43.75f / 32.0f, 1e-4);
    EXPECT_NEAR(spark.scale.y, 0.5f * 43.75f / 32.0f, 1e-4);
    EXPECT_FLOAT_EQ(spark.scale.z, 1.0f);
    EXPECT_FALSE(spark.bDestroyRequested);

    // Steps of d = 0.05: alive up to d = 0.7, gone by d = 0.8.
    double d = 0.25;
    while (!spark.bDestroyRequested && d < 2.0) {
        spark.tick(0, 0.0125);
        d += 0.05;
        if (d < 0.7 + 1e-6) {
            EXPECT_FALSE(spark.bDestroyRequested) << d;
        }
    }
    EXPECT_TRUE(spark.bDestroyRequested);
    EXPECT_LE(d, 0.8 + 1e-6);
    // A short streak is never thinner than a quarter.
    EXPECT_GE(spark.scale.y, 0.25f);
}
