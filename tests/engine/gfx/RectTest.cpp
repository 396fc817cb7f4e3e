#include "engine/gfx/Rect.h"

#include <gtest/gtest.h>

TEST(Rect, ClampPointMovesThePointInside) {
    const Rect box(-10.0f, 20.0f, 30.0f, -5.0f);
    struct Case {
        const char* name;
        Rect rect;
        float x, y;
        float expectedX, expectedY;
    };
    const Case cases[] = {
        {"inside unchanged", box, 1.5f, 2.5f, 1.5f, 2.5f},
        {"on the corner unchanged", box, -10.0f, 20.0f, -10.0f, 20.0f},
        {"left and above", box, -50.0f, 100.0f, -10.0f, 20.0f},
        {"right and below", box, 31.0f, -6.0f, 30.0f, -5.0f},
        {"only x outside", box, 40.0f, 0.0f, 30.0f, 0.0f},
        {"only y outside", box, 0.0f, -40.0f, 0.0f, -5.0f},
        // Inverted rectangles: the later comparison wins.
        {"left beyond right", Rect(10.0f, 5.0f, 0.0f, -5.0f), 5.0f, 0.0f, 0.0f, 0.0f},
        {"bottom above top", Rect(-5.0f, 0.0f, 5.0f, 10.0f), 0.0f, 5.0f, 0.0f, 0.0f},
        {"empty rectangle", Rect(2.0f, 3.0f, 2.0f, 3.0f), -1.0f, 9.0f, 2.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.x;
        float y = c.y;
        c.rect.clampPoint(&x, &y);
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
    }
}
