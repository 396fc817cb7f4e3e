// The placeholder: no picture or circle, never hurt, never holding up the
// wave's end; it follows its navigator, and shows magenta in debug mode.
#include <gtest/gtest.h>

#include <cstdint>

#include "ChickenRig.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "game/enemies/DummyEnemy.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

TEST(DummyEnemy, MagentaOnlyUnderTheDebugBit) {
    struct Case {
        int32_t debugLevel;
        uint32_t colour;
    };
    const Case cases[] = {{0, 0xffffffffu}, {DEBUG_GAME_HELPERS, 0xffff00ffu}, {0xff, 0xffffffffu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugLevel);
        Oqa engine{Oqa::BareTag{}};
        engine.debugLevel = c.debugLevel;
        DummyEnemy dummy;
        EXPECT_EQ(dummy.color, c.colour);
        EXPECT_FALSE(dummy.bCountedInStatistics);
        EXPECT_FALSE(dummy.bBlocksWaveEnd);
    }
}

TEST(DummyEnemy, FollowsItsNavigatorAndIsNeverHit) {
    struct Case {
        int32_t orientation;
        float angle;
        float rotation;
    };
    // Modes 5 and 7 turn the heading by a quarter turn either way; mode 6
    // keeps the rotation it has.
    const Case cases[] = {{5, 2.0f, 2.0f - 1.5707964f}, {7, 2.0f, 2.0f + 1.5707964f}, {6, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        ChickenRig chickens;
        DummyEnemy* dummy = chickens.make<DummyEnemy>([&](DummyEnemy* d) {
            NavigatorSetOrientationRPC::send(d->navigator.get(), c.orientation);
            NavigatorJumpToRPC::send(d->navigator.get(), Vector(30.0f, 40.0f), c.angle, nullptr);
        });
        chickens.rig.step(3);
        for (DummyEnemy* d : {dummy, chickens.rig.twinOnClient(dummy)}) {
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->position, Vector(30.0f, 40.0f));
            EXPECT_FLOAT_EQ(d->rotation.z, c.rotation);
            EXPECT_EQ(d->collisionCircles.firstChild, nullptr);
            EXPECT_EQ(d->hitPoints, 0);
        }
        int dealt = -1;
        chickens.rig.onServer(
            [&] { dealt = dummy->takeDamage(nullptr, nullptr, 500, 0, false, nullptr, dummy->position); });
        chickens.rig.step(2);
        EXPECT_EQ(dealt, 0);
        EXPECT_NE(chickens.rig.twinOnClient(dummy), nullptr);
        // Neither count of the wave's end.
        EXPECT_EQ(GameRig::controllerOf(chickens.rig.server)->getBlockingEnemies(), 0);
        EXPECT_EQ(GameRig::controllerOf(chickens.rig.server)->getLeavingEnemies(), 0);
    }
}
