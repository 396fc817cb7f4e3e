// Frames drawn headless from the generated data set: the mission overview of
// a local game after planet 6, and the chat entry of a network game over the
// HUD. Each is read back, saved as a PNG for review and checked where its
// panels, rows and texts belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ProfileData.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "game/controller/GameController.h"
#include "game/overlays/MissionCompleteOverlay.h"
#include "game/screens/ContextChatMessage.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/Tally.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;

// The entry colours as drawn over the dark panels: new a lime green, owned a
// light blue (the engine's colour words hold red in their low byte).
bool isNewGreen(int r, int g, int b) { return g > 150 && g > r + 60 && r > 40 && b < 80; }
bool isOwnedBlue(int r, int g, int b) { return b > 170 && g > 90 && b > g + 30 && r < 80; }
bool isWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

}  // namespace

TEST(MissionCompleteFrame, OverviewAfterPlanetSix) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    // Six planets flown: artifact 1 just won, weapons, satellites, bonuses and medals had.
    gc->setPlanet(6);
    gc->setWaveProgress(0.5f);
    gc->setDifficulty(1);
    int32_t* now = gc->getAwards().tallies;
    int32_t* before = gc->getAwards().savedTallies;
    now[TALLY_WEAPONS + 3] = before[TALLY_WEAPONS + 3] = 2;
    now[TALLY_WEAPONS + 5] = 3;
    before[TALLY_WEAPONS + 5] = 1;
    now[TALLY_SATELLITES + 0] = before[TALLY_SATELLITES + 0] = 1;
    now[TALLY_BONUSES + 1] = 4;
    before[TALLY_BONUSES + 1] = 2;
    now[TALLY_MEDALS + 0] = before[TALLY_MEDALS + 0] = 2;
    now[TALLY_MEDALS + 5] = 1;
    f.rig.profile().unlockableObtained[0] = true;
    f.rig.profile().unlockableOn[0] = 1;

    MissionCompleteOverlay* page = nullptr;
    f.rig.onClient([&] { page = new MissionCompleteOverlay(false); });
    ASSERT_NE(page, nullptr);
    // Past the footer's fade-in.
    Oqa& engine = f.rig.engine;
    for (int i = 0; i < 9; i++) {
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += 0.5;
        ++engine.frameCount;
        page->tickContext(0.0, 0.0);
    }
    f.graphics->clearDevice(0xFF000000u);
    f.graphics->resetWorldTransform();
    f.rig.onClient([&] { page->renderContext(); });
    glFinish();
    EXPECT_TRUE(f.save(testOutputPath("mission-overview-planet6.png")));

    // The title and the footer in white; the artifact just won in green, the
    // older one in blue.
    EXPECT_GT(f.countPixels(FrameBox{-120, 185, 120, 220}, isWhite), 300) << "title";
    EXPECT_GT(f.countPixels(FrameBox{-80, -240, 80, -222}, isWhite), 80) << "footer";
    EXPECT_GT(f.countPixels(FrameBox{-75, 74, 100, 88}, isNewGreen), 30) << "artifact 1";
    EXPECT_GT(f.countPixels(FrameBox{-75, 92, 100, 106}, isOwnedBlue), 30) << "artifact 0";
    EXPECT_EQ(f.countPixels(FrameBox{-75, 92, 100, 106}, isNewGreen), 0) << "artifact 0";
    // Weapon 5 grown (green), weapon 3 kept (blue), in the left panel; a
    // row's text hangs below its line.
    EXPECT_GT(f.countPixels(FrameBox{-330, 53, -180, 67}, isNewGreen), 30) << "weapon 5";
    EXPECT_GT(f.countPixels(FrameBox{-330, 89, -180, 103}, isOwnedBlue), 30) << "weapon 3";
    // The bonus grown, in the right panel.
    EXPECT_GT(f.countPixels(FrameBox{210, 125, 340, 139}, isNewGreen), 30) << "bonus 1";
    // Nothing green where no weapon grew.
    EXPECT_EQ(f.countPixels(FrameBox{-330, 89, -180, 103}, isNewGreen), 0) << "weapon 3";
    // The medal row and the unlockables row are drawn.
    EXPECT_GT(f.countPixels(FrameBox{-390, -170, 390, -100}, [](int r, int g, int b) { return r + g + b > 200; }),
              500)
        << "medals";
    EXPECT_GT(f.countPixels(FrameBox{-300, -230, -280, -210}, isNewGreen), 3) << "unlockable 0 on";
    delete page;
}

TEST(MissionCompleteFrame, ChatEntryOverTheHud) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f(2);
    ASSERT_NE(f.gc(), nullptr);
    OqaInput& input = *f.rig.screen.input;
    f.rig.step(10);
    f.draw();
    const int bottomBefore = f.brightPixels(FrameBox{-340, -240, 340, -175});

    // The chat key's release, then a typed line.
    input.previousKeyState[DIK_T] = 1;
    f.rig.tickClientRoot(0.02);
    input.previousKeyState[DIK_T] = 0;
    MyRootObject* root = f.rig.clientRoot();
    ASSERT_NE(dynamic_cast<ContextChatMessage*>(root->chatEntry), nullptr);
    for (wchar_t c : std::wstring(L"hello there")) {
        input.typedChar = c;
        f.rig.tickClientRoot(0.02);
    }
    input.typedChar = 0;
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("chat-entry-over-hud.png")));
    // The panel along the bottom edge, the caption left of the box, the line in it.
    EXPECT_GT(f.brightPixels(FrameBox{-340, -240, 340, -175}), bottomBefore + 500) << "panel";
    EXPECT_GT(f.countPixels(FrameBox{-280, -222, -130, -198}, isOwnedBlue), 100) << "caption";
    EXPECT_GT(f.countPixels(FrameBox{20, -222, 130, -198}, isOwnedBlue), 100) << "line";
    EXPECT_EQ(f.countPixels(FrameBox{130, -222, 250, -198}, isOwnedBlue), 0) << "past the line";
    // The HUD's top corner still shows.
    EXPECT_GT(f.brightPixels(FrameBox{-400, 200, -280, 240}), 200) << "score panel";
}
