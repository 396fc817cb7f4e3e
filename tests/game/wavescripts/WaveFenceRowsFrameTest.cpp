// The energy-fence wave (index 16) as a local game's client draws it
// headless from the generated data set, 9.5 s in: the first row has drifted
// into the middle of the field, its fences 0 to 3 on, fence 4 off and
// showing its warning beam. Read back, saved as a PNG for review and checked
// where the arcs run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Fence.h"
#include "game/enemies/GroupDelay.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

TEST(WaveFenceRowsFrame, TheFirstRowsFencesArcBetweenItsChickensInTheMiddleOfTheField) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(16));
    f.step(static_cast<int>(std::lround(9.5 / GameRig::FRAME)));
    // The first row out is the client's first row group under the queue.
    const std::vector<GroupDelay*> queues = WaveTree::childrenOf<GroupDelay>(gc->getLayer(LAYER_ENEMIES));
    ASSERT_EQ(queues.size(), 1u);
    const std::vector<OqaBase*> rows = WaveTree::children(queues[0]);
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<Fence*> fences = WaveTree::childrenOf<Fence>(rows[0]);
    ASSERT_EQ(fences.size(), 5u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-fence-rows.png")));
    const std::vector<int32_t> kStates = {1, 1, 1, 1, 0};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const Fence* fence = fences[c];
        EXPECT_EQ(fence->state, kStates[c]);
        const Vector a = fence->endPoint1->position, b = fence->endPoint2->position;
        // Holders 192 apart across the middle of the field.
        EXPECT_NEAR(b.x - a.x, 192.0f, 100.0f);
        EXPECT_LT(std::fabs(a.y), 200.0f);
        const int x = int((a.x + b.x) / 2), y = int((a.y + b.y) / 2);
        if (std::fabs(x) > 390) continue;
        const FrameBox box{x - 24, y - 12, std::min(x + 24, 399), y + 12};
        // Midway between its ends: a bright arc while on, the
        // red warning beam while off.
        if (kStates[c] == 1)
            EXPECT_GT(f.countPixels(box, [](int r, int g, int bl) { return r + g + bl > 300; }), 20);
        else
            EXPECT_GT(f.countPixels(box, [](int r, int g, int) { return r > 150 && g < 80; }), 10);
    }
}
