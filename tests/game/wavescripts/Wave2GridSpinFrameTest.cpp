// The spinning lattices' later form (index 116) as a local game's client
// draws it headless from the generated data set at zoom 1.25: the green
// safe ring round the centre during the intro (168 across its radius on
// the screen, not zoomed), then both lattices resting
// at the ends of the oval with their saucer rows on the outer sides. Read
// back, saved as PNGs for review and checked where the ring and the
// enemies are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

namespace {

void collectSpinSaucers(OqaBase* object, std::vector<Enemy*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (auto* saucer = dynamic_cast<UfoSaucerChick*>(child)) found->push_back(saucer);
        collectSpinSaucers(child, found);
    }
}

}  // namespace

TEST(Wave2GridSpinFrame, TheSafeRingInTheIntroThenTwoLatticesWithTheirSaucerRowsOutwardAtZoomOneAndAQuarter) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    f.startWave(116);
    // The ring fully faded in (after half a second).
    SafeZoneStrip* ring = nullptr;
    for (int i = 0; i < 400 && !(ring && ring->elapsed >= 1.0); ++i) {
        f.step(1);
        const auto rings = WaveTree::childrenOf<SafeZoneStrip>(gc->getLayer(LAYER_EFFECTS_BACK));
        ring = rings.empty() ? nullptr : rings[0];
    }
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(WaveTree::childrenOf<SafeZoneStrip>(gc->getLayer(LAYER_EFFECTS_BACK)).size(), 1u);
    EXPECT_EQ(ring->position.x, 0.0f);
    EXPECT_EQ(ring->position.y, 0.0f);
    EXPECT_EQ(gc->getView().getZoom(), 1.25f);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-2-grid-spin-116-intro.png")));
    // Radius 168 whatever the zoom: the striped band just inside it, green
    // at its four points; none beyond it, nor between the word in the
    // middle and the band.
    auto green = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return g > 120 && r < 90 && bl < 90; });
    };
    EXPECT_GT(green({-12, 148, 12, 167}), 40);
    EXPECT_GT(green({-12, -167, 12, -148}), 40);
    EXPECT_GT(green({148, -12, 167, 12}), 40);
    EXPECT_GT(green({-167, -12, -148, 12}), 40);
    EXPECT_EQ(green({-12, 176, 12, 200}), 0);
    EXPECT_EQ(green({176, -12, 200, 12}), 0);
    EXPECT_EQ(green({-200, -12, -176, 12}), 0);
    EXPECT_EQ(green({80, -12, 130, 12}), 0);
    EXPECT_EQ(green({-12, -130, 12, -60}), 0);
    ASSERT_TRUE(f.stepUntilPlay());
    // 2.5 s of play: every enemy on its knot, the lattices still holding.
    f.step(static_cast<int>(std::lround(2.5 / GameRig::FRAME)));
    std::vector<Enemy*> saucers;
    collectSpinSaucers(gc->getLayer(LAYER_ENEMIES), &saucers);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-2-grid-spin-116.png")));
    ASSERT_EQ(saucers.size(), 16u);
    // Each saucer drawn where it stands, the world shrunk by the zoom: eight
    // on the far left, eight on the far right, in a column each.
    auto lit = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 240; });
    };
    int leftRow = 0, rightRow = 0;
    for (Enemy* e : saucers) {
        const int x = int(e->position.x / 1.25f), y = int(e->position.y / 1.25f);
        if (x < -250) ++leftRow;
        if (x > 250) ++rightRow;
        EXPECT_LT(std::abs(y), 200) << "saucer at " << x << ", " << y;
        EXPECT_GT(lit({x - 8, y - 8, x + 8, y + 8}), 20) << "saucer at " << x << ", " << y;
    }
    EXPECT_EQ(leftRow, 8);
    EXPECT_EQ(rightRow, 8);
}
