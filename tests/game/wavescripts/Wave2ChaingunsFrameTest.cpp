// The two turrets in their rings (index 46) as a local game's client draws
// them headless from the generated data set, 5.5 s into play: the carrier
// stands, every segment has settled on its ring. Read back, saved as a PNG
// for review and checked where the turrets and the segments stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chaingun.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

namespace {

void collectHeavyMetalSegments(OqaBase* parent, std::vector<BarrierBase*>* out) {
    for (OqaBase* child : WaveTree::children(parent)) {
        if (auto* segment = dynamic_cast<BarrierBase*>(child)) out->push_back(segment);
        collectHeavyMetalSegments(child, out);
    }
}

}  // namespace

TEST(Wave2ChaingunsFrame, BothTurretsStandInsideTheirThreeRingsOfSettledSegments) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(46));
    f.step(static_cast<int>(std::lround(5.5 / GameRig::FRAME)));
    const std::vector<Chaingun*> turrets = WaveTree::childrenOf<Chaingun>(gc->getLayer(LAYER_ENEMIES));
    std::vector<BarrierBase*> segments;
    collectHeavyMetalSegments(gc->getLayer(LAYER_ENEMIES), &segments);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-2chainguns-46.png")));
    ASSERT_EQ(turrets.size(), 2u);
    ASSERT_EQ(segments.size(), 60u);
    auto lit = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 240; });
    };
    // The turrets at (200, 120) and (-200, 120), drawn there.
    const int turretX[2] = {200, -200};
    for (int g = 0; g < 2; ++g) {
        EXPECT_NEAR(turrets[g]->position.x, float(turretX[g]), 0.5f);
        EXPECT_NEAR(turrets[g]->position.y, 120.0f, 0.5f);
        EXPECT_GT(lit({turretX[g] - 8, 112, turretX[g] + 8, 128}), 60) << g;
    }
    // Every segment on a ring about its turret (100, 137.5 or 175 out) and
    // drawn where it stands, where it lies on the screen.
    int rings[3] = {};
    for (BarrierBase* s : segments) {
        const Vector at = s->position;
        const float nearer = std::fabs(at.x - 200.0f) < std::fabs(at.x + 200.0f) ? 200.0f : -200.0f;
        const float out = std::hypot(at.x - nearer, at.y - 120.0f);
        for (int k = 0; k < 3; ++k)
            if (std::fabs(out - (100.0f + 37.5f * float(k))) < 1.0f) ++rings[k];
        const int x = int(at.x), y = int(at.y);
        // The score panel covers the top left corner.
        if (y > 200) continue;
        EXPECT_GT(lit({x - 4, y - 4, x + 4, y + 4}), 6) << "segment at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(rings[0], 16);
    EXPECT_EQ(rings[1], 20);
    EXPECT_EQ(rings[2], 24);
    // Between a turret and its inner ring the field is dark.
    for (int g = 0; g < 2; ++g) EXPECT_LT(lit({turretX[g] - 6, 165, turretX[g] + 6, 175}), 10) << g;
}
