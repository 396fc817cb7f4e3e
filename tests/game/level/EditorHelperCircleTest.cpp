/*
 * Checks a helper circle's rectangle test with rectangles given as left, top, right, bottom in a
 * y-up plane: the square around the circle decides, not the circle itself.
 */
#include <gtest/gtest.h>

#include "game/level/EditorHelperCircle.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

TEST(EditorHelperCircle, RectangleAgainstTheSquareAroundTheCircle) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperCircle circle;
    circle.position = Vector(100.0f, 50.0f, 0.0f);
    circle.circleRadius = 20.0f;
    // The square: x 80 to 120, y 30 to 70 (y up: top above bottom).
    struct Case {
        const char* name;
        float left, top, right, bottom;
        bool bMeets;
    };
    // Touching edges count as meeting, and 0.1 beyond an edge does not. The corner case's nearest
    // point, (116, 66), lies about 22.6 from the centre against a radius of 20, yet it must meet.
    const Case cases[] = {
        {"around it", 0.0f, 200.0f, 200.0f, 0.0f, true},
        {"inside it", 95.0f, 55.0f, 105.0f, 45.0f, true},
        {"touching the lower left corner", 60.0f, 30.0f, 80.0f, 10.0f, true},
        {"touching the upper right corner", 120.0f, 90.0f, 140.0f, 70.0f, true},
        {"in the square's corner, off the circle", 116.0f, 69.0f, 119.0f, 66.0f, true},
        {"left of it", 0.0f, 60.0f, 79.9f, 40.0f, false},
        {"right of it", 120.1f, 60.0f, 200.0f, 40.0f, false},
        {"above it", 90.0f, 100.0f, 110.0f, 70.1f, false},
        {"below it", 90.0f, 29.9f, 110.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(circle.intersectsRect(c.left, c.top, c.right, c.bottom), c.bMeets);
    }
}
