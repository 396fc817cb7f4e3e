#include "game/effects/FadingFlash.h"

#include <gtest/gtest.h>

#include "engine/core/object/OqaBase.h"
#include "support/LoggedEngine.h"

// Rate 4: a quarter of a second to age 1; it goes once its age passes 1.
TEST(FadingFlash, ShrinksAndLeavesItsLayerOnceOlderThanOne) {
    LoggedEngine logged;
    OqaBase layer;
    FadingFlash* flash = new FadingFlash(nullptr, 0xff00ff80u, 10.0f, 20.0f, 0.0f, 4.0f, 4.0);
    layer.appendChild(flash);
    EXPECT_EQ(flash->position.x, 10.0f);
    EXPECT_EQ(flash->color, 0xff00ff80u);
    const float ages[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float age : ages) {
        layer.tick(0.0, 0.0625);
        ASSERT_EQ(layer.getChildCount(), 1u);
        EXPECT_FLOAT_EQ(flash->age, age);
        EXPECT_FLOAT_EQ(flash->scale.x, 4.0f * (1.0f - age));
    }
    layer.tick(0.0, 0.0625);
    layer.tick(0.0, 0.0625);
    EXPECT_EQ(layer.getChildCount(), 0u);
}
