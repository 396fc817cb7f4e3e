// The career screens drawn from the generated data set over the menu
// background, each opened from the career hub: the medals' overview and the
// Veteran page, the statistics, the unlockables' strip and the ship
// customisation with a pattern grid. Each frame is read back, saved as a
// PNG for review and checked where its elements stand.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/ContextSpaceshipCustomization.h"
#include "menu/ContextMenuBackground.h"
#include "menu/MenuButton.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

// The rig with the menu background, a player and the career hub, from
// which a button opens its screen.
struct CareerFrameRig : MenuFrameRig {
    ContextSaveTheWorld* hub = nullptr;

    CareerFrameRig() {
        global->menuBackground = new ContextMenuBackground();
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
    }
    ProfileData& profile() { return *Global::currentProfile(); }
    // The hub, then its button clicked: the screen it opens is on top.
    template <class Screen = ContextMenu>
    Screen* open(MenuButton* ContextSaveTheWorld::*button) {
        hub = new ContextSaveTheWorld();
        stack->push(hub);
        frames(2, 10.0f, 10.0f);
        (hub->*button)->bClicked = true;
        frames(1, 10.0f, 10.0f);
        return dynamic_cast<Screen*>(stack->getActive());
    }
};

// The labels' colour word 0xfff0a800, a light blue, as the captions'.
int labelPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return blueOf(c) > 180 && greenOf(c) > 110 && redOf(c) < 120; });
}

}  // namespace

// The three pages from far away with the difficulty buttons, then the
// Veteran page close with its medals spread out.
TEST(CareerScreensFrame, MedalsOverviewAndVeteranPage) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    CareerFrameRig rig;
    rig.profile().counters[19].set(4);
    auto* medals = rig.open<ContextCareerMedals>(&ContextSaveTheWorld::pMedalsButton);
    ASSERT_NE(medals, nullptr);
    rig.frames(24, 10.0f, 10.0f);
    const GraphicsScene::Snapshot overview = rig.draw("career-medals-overview.png");
    EXPECT_GT(whiteMenuPixels(overview, -150, 185, 150, 215), 1000) << "title";
    for (int x : {-264, 0, 264}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litMenuPixels(overview, x - 100, -115, x + 100, -85), 3000) << "difficulty button";
    }
    // Each page's medals, small, between the title and the buttons.
    for (int x : {-267, 0, 267}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litMenuPixels(overview, x - 130, -60, x + 130, 80), 300) << "page";
    }

    medals->veteranButton->bClicked = true;
    rig.frames(24, 10.0f, 10.0f);
    const GraphicsScene::Snapshot page = rig.draw("career-medals-veteran.png");
    // No difficulty buttons; the trophy at (0, 96) and medal 5 at (275, 24) large.
    EXPECT_GT(labelPixels(overview, -364, -115, -164, -85), 300) << "Rookie button";
    EXPECT_LT(labelPixels(page, -364, -115, -164, -85), 10) << "no Rookie button";
    EXPECT_GT(litMenuPixels(page, -30, 70, 30, 120), 400) << "trophy";
    EXPECT_GT(litMenuPixels(page, 245, 0, 305, 50), 400) << "medal 5";
    EXPECT_GT(whiteMenuPixels(page, 250, -30, 300, 10), 20) << "its count";
}

// Twelve lines: light blue labels (0xfff0a800) left of the centre line, white
// values right of it.
TEST(CareerScreensFrame, Statistics) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    CareerFrameRig rig;
    rig.profile().career.shotsFired.set(9);
    rig.profile().career.shotsImpacted.set(7);
    rig.profile().career.playTime = 100000.9;
    ASSERT_NE(rig.open(&ContextSaveTheWorld::pStatisticsButton), nullptr);
    rig.frames(10, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("career-statistics.png");
    EXPECT_GT(whiteMenuPixels(frame, -150, 185, 150, 215), 1000) << "title";
    for (int i = 0; i < 12; ++i) {
        const int y = 150 - 30 * i;
        SCOPED_TRACE(y);
        EXPECT_GT(labelPixels(frame, -200, y - 8, -5, y + 8), 40) << "label";
        EXPECT_LT(labelPixels(frame, 5, y - 8, 200, y + 8), 5) << "no label right of the line";
        EXPECT_GT(whiteMenuPixels(frame, 5, y - 8, 120, y + 8), 10) << "value";
        EXPECT_EQ(whiteMenuPixels(frame, -200, y - 8, -5, y + 8), 0) << "no value left of the line";
    }
}

// Panel 1 in the middle, affordable; panels 0 and 2 bought, one on.
TEST(CareerScreensFrame, UnlockablesStrip) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    CareerFrameRig rig;
    ProfileData& profile = rig.profile();
    profile.counters[ProfileData::KEYS_COUNTER].set(10);
    profile.unlockableObtained[0] = profile.unlockableObtained[2] = true;
    profile.unlockableOn[2] = 1;
    ASSERT_NE(rig.open(&ContextSaveTheWorld::pUnlockablesButton), nullptr);
    rig.frames(10, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("career-unlockables.png");
    EXPECT_GT(whiteMenuPixels(frame, -150, 185, 150, 215), 1000) << "title";
    // Three panels 240 x 280 around y 20, 250 apart.
    for (int x : {-250, 0, 250}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litMenuPixels(frame, x - 110, -110, x + 110, 150), 10000) << "panel";
        EXPECT_GT(labelPixels(frame, x - 100, 130, x + 100, 150), 30) << "name";
    }
    // The gap between two panels.
    EXPECT_LT(litMenuPixels(frame, -126, -100, -124, 140), 200) << "gap";
    // Only the middle panel shows a price.
    EXPECT_GT(whiteMenuPixels(frame, -40, -60, 40, -40), 20) << "price";
    EXPECT_EQ(whiteMenuPixels(frame, 210, -60, 290, -40), 0) << "no price on a bought panel";
    // The key icon and count, the arrows and "Unlocked: 2/31".
    EXPECT_GT(litMenuPixels(frame, -35, -165, -5, -135), 100) << "key icon";
    EXPECT_GT(whiteMenuPixels(frame, 0, -160, 40, -140), 30) << "keys";
    EXPECT_GT(litMenuPixels(frame, -150, -215, -106, -185), 500) << "left arrow";
    EXPECT_GT(litMenuPixels(frame, 106, -215, 150, -185), 500) << "right arrow";
    EXPECT_GT(labelPixels(frame, -60, -208, 60, -192), 50) << "unlocked count";
}

// The option columns on the left, the preview in the middle and the five
// fuselage patterns on the right.
TEST(CareerScreensFrame, CustomizationWithFuselagePatterns) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    CareerFrameRig rig;
    rig.profile().unlockableOn[5] = 1;
    auto* screen = rig.open<ContextSpaceshipCustomization>(&ContextSaveTheWorld::pCustomizeButton);
    ASSERT_NE(screen, nullptr);
    screen->optionButtons[ContextSpaceshipCustomization::OPTION_FUSELAGE_PAINTJOB]->bClicked = true;
    rig.frames(10, 10.0f, 10.0f);
    const GraphicsScene::Snapshot frame = rig.draw("career-customization.png");
    EXPECT_GT(whiteMenuPixels(frame, -200, 185, 200, 215), 1000) << "title";
    for (int y : {125, 75, 25, -25, -75, -125}) {
        SCOPED_TRACE(y);
        EXPECT_GT(litMenuPixels(frame, -375, y - 12, -235, y + 12), 1500) << "left column";
        EXPECT_GT(litMenuPixels(frame, -215, y - 12, -75, y + 12), 1500) << "right column";
    }
    EXPECT_GT(litMenuPixels(frame, -40, -40, 40, 40), 700) << "preview";
    for (int x : {111, 161, 211, 261, 311}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litMenuPixels(frame, x - 22, 105, x + 22, 145), 500) << "pattern swatch";
    }
    EXPECT_LT(litMenuPixels(frame, 339, 105, 383, 145), 100) << "no sixth swatch";
    EXPECT_LT(litMenuPixels(frame, 90, 55, 383, 95), 300) << "no second row";
}
