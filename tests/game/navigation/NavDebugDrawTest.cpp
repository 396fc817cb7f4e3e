// Debug bit 0x100: the navigator draws the current command's path as a
// line from grey at its start to white at its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GraphicsScene.h"

namespace {

class NavigatorDebugDraw : public DrawingTest {};

// The brightest red channel around a logical point (the line is one pixel wide).
int brightestNear(const GraphicsScene& scene, int x, int y) {
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy) best = std::max(best, redOf(scene.pixelAt(x, y + dy)));
    return best;
}

}  // namespace

TEST_F(NavigatorDebugDraw, CurrentPathFromGreyToWhite) {
    // No role: the navigator decides by itself, as in a game without network.
    Navigator navigator;
    NavGotoBezier move;
    NavMoveConstructRPC::send(&move, 0.1f, true);
    NavGotoBezierAddKnotRPC::send(&move, Vector(-310.0f, 0.5f), Vector(200.0f, 0.0f));
    NavGotoBezierAddKnotRPC::send(&move, Vector(310.0f, 0.5f), Vector(200.0f, 0.0f));
    NavigatorAppendCommandRPC::send(&navigator, &move);
    navigator.tick(0.0, 0.02);
    ASSERT_EQ(navigator.currentCommand.get(), &move);

    navigator.render();
    EXPECT_EQ(brightestNear(*scene, 0, 0), 0) << "drawn without the debug bit";

    OQA->debugLevel = 0x100;
    navigator.render();
    OQA->debugLevel = 0;
    const int start = brightestNear(*scene, -300, 0);
    const int middle = brightestNear(*scene, 0, 0);
    const int end = brightestNear(*scene, 300, 0);
    EXPECT_NEAR(start, 0x80, 6);
    EXPECT_NEAR(middle, 0xBF, 6);
    EXPECT_NEAR(end, 0xFF, 6);
    // Grey, not tinted: the three channels agree.
    const uint32_t mid = scene->pixelAt(0, 0) | scene->pixelAt(0, 1) | scene->pixelAt(0, -1);
    EXPECT_EQ(redOf(mid), greenOf(mid));
    EXPECT_EQ(redOf(mid), blueOf(mid));
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
    // The command is not owned by the navigator here.
    navigator.removeChild(&move);
}
