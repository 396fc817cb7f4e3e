// The set-up screens drawn from the generated data set over the menu
// background: the career hub, Fly Mission with its six rows and Solo Game
// without a saved mission. Each frame is read back, saved as a PNG for
// review and checked where its elements stand.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "game/screens/ContextFlyMission.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/ContextSoloGame.h"
#include "menu/ContextMenuBackground.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

// The rig with the menu background and a player without saved games.
struct SetupFrameRig : MenuFrameRig {
    SetupFrameRig() {
        global->menuBackground = new ContextMenuBackground();
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
    }
};

// The descriptions' colour, a dim blue, apart from the stars' white and
// yellow and the captions' light blue.
int dimBlueSetupPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top, [](uint32_t c) {
        return blueOf(c) > 60 && blueOf(c) < 170 && blueOf(c) > redOf(c) + 40 && greenOf(c) < blueOf(c);
    });
}
// The captions' light blue.
int lightBlueSetupPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return blueOf(c) > 180 && greenOf(c) > 110 && redOf(c) < 120; });
}

}  // namespace

// The title, the column of six buttons with a gap above Customize, Back and
// World-wide careers in the bottom corners.
TEST(SetupScreensFrame, CareerHub) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    SetupFrameRig rig;
    rig.stack->push(new ContextSaveTheWorld());
    // The mouse in the top-left corner, over nothing.
    rig.frames(20, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("career-hub.png");
    EXPECT_GT(whiteMenuPixels(frame, -200, 175, 200, 225), 3000) << "title";
    for (int y : {100, 0, -50, -100, -150, -200}) {
        SCOPED_TRACE(y);
        EXPECT_GT(litMenuPixels(frame, -120, y - 15, 120, y + 15), 5000) << "button";
        EXPECT_GT(lightBlueSetupPixels(frame, -100, y - 10, 100, y + 10), 200) << "caption";
    }
    // No button at y 50.
    EXPECT_LT(litMenuPixels(frame, -120, 40, 120, 60), 600) << "gap";
    EXPECT_EQ(lightBlueSetupPixels(frame, -120, 40, 120, 60), 0) << "gap";
    EXPECT_GT(litMenuPixels(frame, -370, -215, -240, -185), 2000) << "Back";
    EXPECT_GT(litMenuPixels(frame, 240, -215, 370, -185), 2000) << "World-wide careers";
    EXPECT_LT(lightBlueSetupPixels(frame, 200, -150, 380, 150), 20) << "right side";
}

// Outside release mode six rows, 62 apart from y 124: the choice box at
// x -200, its caption to the right, the description 15 lower from x -170;
// the first row chosen. In release mode the playback row is gone.
TEST(SetupScreensFrame, FlyMissionRowsWithAndWithoutPlayback) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    SetupFrameRig rig;
    const bool bWasRelease = OQA->bReleaseMode;
    OQA->bReleaseMode = false;
    auto* fly = new ContextFlyMission();
    rig.stack->push(fly);
    // The mouse in the top-left corner, over nothing.
    rig.frames(20, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("fly-mission.png");

    EXPECT_GT(whiteMenuPixels(frame, -150, 175, 150, 225), 2000) << "title";
    for (int y : {124, 62, 0, -62, -124, -186}) {
        SCOPED_TRACE(y);
        EXPECT_GT(litMenuPixels(frame, -225, y - 25, -175, y + 25), 1500) << "choice box";
        EXPECT_GT(lightBlueSetupPixels(frame, -165, y - 5, -60, y + 12), 150) << "caption";
        EXPECT_GT(dimBlueSetupPixels(frame, 0, y - 22, 90, y - 8), 80) << "description";
        EXPECT_EQ(lightBlueSetupPixels(frame, 0, y - 22, 90, y - 8), 0) << "description, not in the caption colour";
    }
    // The chosen row's tick in the caption colour.
    EXPECT_GT(lightBlueSetupPixels(frame, -215, 114, -185, 144), 30) << "tick of the first row";
    EXPECT_EQ(lightBlueSetupPixels(frame, -215, 52, -185, 82), 0) << "no tick on the second row";
    // Cancel and Next in the bottom corners, nothing of the menu at the right.
    EXPECT_GT(litMenuPixels(frame, -370, -215, -240, -185), 1000) << "Cancel";
    EXPECT_GT(litMenuPixels(frame, 240, -215, 370, -185), 1000) << "Next";
    EXPECT_LT(lightBlueSetupPixels(frame, 250, -150, 380, 150) + dimBlueSetupPixels(frame, 250, -150, 380, 150), 20)
        << "right side";

    fly->bCloseRequested = true;
    OQA->bReleaseMode = true;
    rig.stack->push(new ContextFlyMission());
    rig.frames(20, 10.0f, 10.0f);
    const GraphicsScene::Snapshot release = rig.draw("fly-mission-release.png");
    OQA->bReleaseMode = bWasRelease;
    EXPECT_GT(litMenuPixels(release, -225, -149, -175, -99), 1500) << "fifth row";
    EXPECT_LT(litMenuPixels(release, -220, -200, -180, -165), 200) << "no sixth row";
    EXPECT_EQ(lightBlueSetupPixels(release, -165, -191, -60, -174), 0) << "no playback caption";
    EXPECT_LT(dimBlueSetupPixels(release, 0, -208, 90, -194), 10) << "no playback description";
}

// A player without a saved mission who reached chapter 4 and has not
// unlocked the top difficulty: Continue greyed out, the new mission and
// Rookie ticked, Superstar Hero greyed out, the chapter range enabled.
TEST(SetupScreensFrame, SoloGameWithoutASavedMission) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    SetupFrameRig rig;
    Global::currentProfile()->highestPlanet = 3;
    rig.stack->push(new ContextSoloGame());
    rig.frames(20, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("solo-game.png");
    EXPECT_GT(whiteMenuPixels(frame, -200, 175, 200, 225), 3000) << "title";
    // Continue greyed out: its caption drawn, none of it in the caption colour.
    EXPECT_GT(litMenuPixels(frame, -100, 115, 40, 135), 1000) << "Continue's caption";
    EXPECT_EQ(lightBlueSetupPixels(frame, -100, 115, 40, 135), 0) << "Continue's caption, greyed";
    EXPECT_GT(lightBlueSetupPixels(frame, -100, 40, 40, 60), 400) << "new mission's caption";
    // The ticks: the new mission and Rookie, not Continue or Veteran.
    EXPECT_GT(lightBlueSetupPixels(frame, -143, 40, -113, 70), 30) << "new mission's tick";
    EXPECT_EQ(lightBlueSetupPixels(frame, -143, 115, -113, 145), 0) << "no tick on Continue";
    EXPECT_GT(lightBlueSetupPixels(frame, -58, -35, -38, -15), 15) << "Rookie's tick";
    EXPECT_EQ(lightBlueSetupPixels(frame, -58, -75, -38, -55), 0) << "no tick on Veteran";
    // Only the new mission's description, from x -98.
    EXPECT_GT(dimBlueSetupPixels(frame, -98, 28, 100, 42), 150) << "new mission's description";
    EXPECT_GT(dimBlueSetupPixels(frame, 20, 28, 60, 42), 20) << "the description's end, as it starts at x -98";
    EXPECT_EQ(dimBlueSetupPixels(frame, 40, 102, 150, 116), 0) << "no description under Continue";
    // Veteran's caption lit, Superstar Hero's greyed out without its unlock.
    EXPECT_GT(lightBlueSetupPixels(frame, -20, -75, 60, -55), 100) << "Veteran's caption";
    EXPECT_GT(litMenuPixels(frame, -20, -115, 100, -95), 300) << "Superstar Hero's caption";
    EXPECT_EQ(lightBlueSetupPixels(frame, -20, -115, 100, -95), 0) << "Superstar Hero's caption, greyed";
    // The chapter range, 100 wide at three quarters, its caption to the right.
    EXPECT_GT(litMenuPixels(frame, -85, -160, -11, -130), 1500) << "range";
    EXPECT_GT(lightBlueSetupPixels(frame, -5, -155, 100, -135), 200) << "range's caption";
    EXPECT_GT(litMenuPixels(frame, -370, -215, -240, -185), 2000) << "Back";
    EXPECT_GT(litMenuPixels(frame, 240, -215, 370, -185), 2000) << "Next";
}
