// The later curtains wave (index 96) as a local game's client draws it
// headless from the generated data set: pilots and armoured chickens of
// act 0 parting to both sides on the field zoomed to 1.25. Read back, saved
// as a PNG for review and checked where the birds stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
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

void collectCurtainFrameBirds(OqaBase* object, std::vector<Razizor*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* bird = dynamic_cast<Razizor*>(child);
        if (bird && !bird->bDestroyRequested) found->push_back(bird);
        collectCurtainFrameBirds(child, found);
    }
}

}  // namespace

TEST(WaveSplitCurtainsFrame, PilotsPartOnAFieldZoomedToOneAndAQuarter) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(96));
    EXPECT_EQ(gc->getView().getZoom(), 1.25f);
    // 5 s of play: act 0's eight rows out, the first ones well apart.
    f.step(250);
    std::vector<Razizor*> birds;
    collectCurtainFrameBirds(gc->getLayer(LAYER_ENEMIES), &birds);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-split-curtains-zoomed.png")));
    // Act 0: 48 pilots, none armoured yet.
    int pilots = 0;
    for (Razizor* bird : birds) pilots += dynamic_cast<RazizorPilot*>(bird) ? 1 : 0;
    EXPECT_EQ(pilots, 48);
    EXPECT_EQ(birds.size(), 48u);
    // Both halves of the curtain: 24 birds right of the centre, 24 left.
    int right = 0;
    for (Razizor* bird : birds) right += bird->navigator->position.x > 0.0f ? 1 : 0;
    EXPECT_EQ(right, 24);
    // Each bird drawn at its place shrunk by the zoom (x / 1.25, y / 1.25):
    // its body there, lit pixels, where a bird of a field at zoom 1 would
    // stand off by a fifth.
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 300; });
    };
    int drawn = 0;
    for (Razizor* bird : birds) {
        const float sx = bird->position.x / 1.25f, sy = bird->position.y / 1.25f;
        if (std::fabs(sx) > 380 || std::fabs(sy) > 220 || (std::fabs(sx) < 30 && std::fabs(sy) < 40)) continue;
        const int x = int(sx), y = int(sy);
        EXPECT_GT(litPixels({x - 6, y - 6, x + 6, y + 6}), 20) << "bird at " << x << ", " << y;
        ++drawn;
    }
    EXPECT_GE(drawn, 30);
}
