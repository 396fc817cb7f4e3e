#include "game/effects/SmokeEmitter.h"

#include <gtest/gtest.h>

#include "support/LoggedEngine.h"

TEST(SmokeEmitter, KeepsItsArgumentsAndLeavesItsLayerAtOnce) {
    LoggedEngine logged;
    OqaBase layer;
    SmokeEmitter* smoke = new SmokeEmitter(8, 0, 0xff008000u, 0xff00ff80u, nullptr, Vector(5.0f, 6.0f, 0.0f), 40.0f,
                                           80.0f, 0.0f, 6.2831855f, 2.0, 4.0, 1.0f, 2.0f, nullptr, nullptr);
    EXPECT_EQ(smoke->count, 8);
    EXPECT_EQ(smoke->colours[2], 0xff00ff80u);
    EXPECT_EQ(smoke->position.y, 6.0f);
    layer.appendChild(smoke);
    layer.tick(0.0, 0.02);
    EXPECT_EQ(layer.getChildCount(), 0u);
}
