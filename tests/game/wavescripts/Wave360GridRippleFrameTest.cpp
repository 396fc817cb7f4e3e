// The later pulsating lattice (index 95) as a local game's client draws it
// headless from the generated data set: 110 chickens and four bombs riding
// the rippling knots on the field zoomed to 1.25. Read back, saved as a PNG
// for review and checked where the birds stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

namespace {

void collectRippleFrameBirds(OqaBase* object, std::vector<Razizor*>* found, HelperGrid** lattice) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (auto* g = dynamic_cast<HelperGrid*>(child)) *lattice = g;
        auto* bird = dynamic_cast<Razizor*>(child);
        if (bird && !bird->bDestroyRequested) found->push_back(bird);
        collectRippleFrameBirds(child, found, lattice);
    }
}

}  // namespace

TEST(Wave360GridRippleFrame, ChickensRideTheRipplingLatticeOnAFieldZoomedToOneAndAQuarter) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(95));
    EXPECT_EQ(gc->getView().getZoom(), 1.25f);
    // 5 s of play: every queue's first member on its knot, the ripple
    // five eighths of a period on.
    f.step(250);
    std::vector<Razizor*> birds;
    HelperGrid* lattice = nullptr;
    collectRippleFrameBirds(gc->getLayer(LAYER_ENEMIES), &birds, &lattice);
    ASSERT_NE(lattice, nullptr);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-360-grid-ripple-zoomed.png")));
    EXPECT_EQ(birds.size(), 110u);
    // The ripple moves the knots off the plain 60-unit layout: the knot
    // two to the right of the centre, nominally at x 120, is pushed out or in.
    const Vector near = lattice->getKnotPosition(9, 4, nullptr, true);
    EXPECT_GT(std::fabs(near.x - 120.0f), 5.0f);
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 300; });
    };
    // Each bird drawn at its place shrunk by the zoom, none inside the safe zone.
    int drawn = 0;
    for (Razizor* bird : birds) {
        const float sx = bird->position.x / 1.25f, sy = bird->position.y / 1.25f;
        EXPECT_GT(std::hypot(bird->position.x, bird->position.y), 145.0f - 60.0f);
        if (std::fabs(sx) > 380 || std::fabs(sy) > 220) continue;
        const int x = int(sx), y = int(sy);
        EXPECT_GT(litPixels({x - 6, y - 6, x + 6, y + 6}), 20) << "bird at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 100);
}
