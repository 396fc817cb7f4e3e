// The career screens end to end on a display of its own, driven by real X
// input, for a player whose profile the program's own code wrote before the
// start (40 keys, four Hard-Boiled Certificates at Veteran, some
// statistics): Save the World, the medals' Veteran page, the statistics,
// the unlockables (a purchase) and the ship customisation (an outer exhaust
// colour), then Quit. The saved profile holds what was bought and chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Global.h"
#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"
#include "support/UserDataEngine.h"

namespace {

// Where the screens' items stand (logical units).
constexpr int MAIN_SAVE_THE_WORLD_Y = -50;
constexpr int HUB_CUSTOMIZE_Y = 0;
constexpr int HUB_UNLOCKABLES_Y = -50;
constexpr int HUB_MEDALS_Y = -100;
constexpr int HUB_STATISTICS_Y = -150;
constexpr int DIFFICULTY_Y = -100;
constexpr int UNLOCK_Y = -80;
constexpr int ENGINE_OUTER_X = -305;
constexpr int ENGINE_OUTER_Y = 75;
// The first swatch of the outer exhaust's hues: red.
constexpr int FIRST_SWATCH_X = 111;
constexpr int FIRST_SWATCH_Y = 125;
constexpr uint32_t CHOSEN_EXHAUST = 0xffff0000u;

// The hub with its column of 256-wide buttons and the gap at y 50, which
// no screen it opens has.
bool showsHub(const EndToEnd::Picture& p) {
    return showsCareerHub(p) && hasItemEdge(p, -127, 100) && hasItemEdge(p, -127, 0) && noItemEdge(p, -127, 50);
}
// The medals' overview: the three difficulty buttons side by side.
bool showsMedalsOverview(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -127, DIFFICULTY_Y) && hasItemEdge(p, 137, DIFFICULTY_Y) &&
           noItemEdge(p, -127, 0);
}
// A medals page: no buttons but Back, the Hard-Boiled Certificates bright at (275, 24).
bool showsMedalsPage(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && noItemEdge(p, -127, DIFFICULTY_Y) && noItemEdge(p, 137, DIFFICULTY_Y) &&
           hasItemEdge(p, MENU_BACK_X - 80, MENU_BOTTOM_Y) && brightShotPixels(p, 255, 5, 295, 45) > 20;
}
// The statistics: light blue labels left of the centre line, top to bottom.
bool showsStatistics(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && frameShotPixels(p, -200, 142, -5, 158) > 15 &&
           frameShotPixels(p, -200, -188, -5, -172) > 15 && noItemEdge(p, -127, 0);
}
// The unlockables at rest: panel 1's edges at x -120 and 120.
bool showsUnlockables(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -120, 20) && hasItemEdge(p, 120, 20) && hasItemEdge(p, 130, 20);
}
// The customisation's two columns of 160-wide buttons and Default, 160
// wide, in the middle of the bottom row.
bool showsCustomization(const EndToEnd::Picture& p) {
    return hasScreenTitle(p) && hasItemEdge(p, -385, 125) && hasItemEdge(p, -65, -125) &&
           hasItemEdge(p, -80, MENU_BOTTOM_Y);
}
// The first swatch red.
int redSwatchPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, FIRST_SWATCH_X - 15, FIRST_SWATCH_Y - 8, FIRST_SWATCH_X + 15, FIRST_SWATCH_Y + 8,
                           [](uint32_t c) { return shotRed(c) > 180 && shotGreen(c) < 80 && shotBlue(c) < 80; });
}

class CareerEndToEnd : public testing::Test {
protected:
    std::unique_ptr<EndToEnd> game;

    // A profile "Ace" written by the program's own code into the game's
    // user folder.
    void seedProfile() {
        UserDataEngine user;
        {
            auto owned = std::make_unique<ProfileManager>();
            ProfileManager& profiles = *owned;
            profiles.addProfile(L"Ace");
            profiles.setCurrentProfile(0);
            ProfileData& ace = profiles.profiles[0];
            ace.counters[ProfileData::KEYS_COUNTER].set(40);
            ace.counters[19].set(4);
            ace.career.score.set(234567890);
            ace.career.scoreBillions.set(1);
            ace.career.playTime = 100000.9;
            ace.career.shotsFired.set(9);
            ace.career.shotsImpacted.set(7);
            ASSERT_TRUE(profiles.save());
        }
        writeFileBytes(game->userFolder() + "QV5demo.pro", readFileBytes(user.at("QV5demo.pro")));
    }

    template <class Test>
    ::testing::AssertionResult reach(const char* what, Test test, EndToEnd::Picture* picture = nullptr) {
        std::string shot;
        const EndToEnd::Picture seen = screenshotUntil(*game, &shot, test);
        if (picture) *picture = seen;
        if (shot.empty())
            return ::testing::AssertionFailure() << "no screenshot on the way to " << what << "\n" << game->report();
        if (!test(seen)) return ::testing::AssertionFailure() << "no " << what << " in " << shot;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult clickAt(int x, int y) {
        if (game->click(x, y)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << game->report();
    }
    // The screen reached, kept for review under the name.
    ::testing::AssertionResult keep(const char* what, bool (*test)(const EndToEnd::Picture&), const char* png) {
        EndToEnd::Picture seen;
        ::testing::AssertionResult reached = reach(what, test, &seen);
        if (reached) EXPECT_TRUE(EndToEnd::writePicturePng(seen, testOutputPath(png)));
        return reached;
    }
};

}  // namespace

TEST_F(CareerEndToEnd, MedalsStatisticsAPurchaseAndAPaintChoiceSavedWithTheProfile) {
    game = std::make_unique<EndToEnd>();
    seedProfile();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->start()) << game->report();
    bool bIntroSeen = false;
    skipLogoAndIntro(*game, &bIntroSeen);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    // Save the World; the medals' overview, then the Veteran page.
    ASSERT_TRUE(clickAt(0, MAIN_SAVE_THE_WORLD_Y));
    ASSERT_TRUE(reach("the career hub", showsHub));
    ASSERT_TRUE(clickAt(0, HUB_MEDALS_Y));
    ASSERT_TRUE(reach("the medals' overview", showsMedalsOverview));
    ASSERT_TRUE(clickAt(0, DIFFICULTY_Y));
    ASSERT_TRUE(keep("the Veteran page", showsMedalsPage, "medals-veteran.png"));
    // Back flies out to the overview; Back again to the hub.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the medals' overview", showsMedalsOverview));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsHub));

    // Statistics.
    ASSERT_TRUE(clickAt(0, HUB_STATISTICS_Y));
    ASSERT_TRUE(keep("the statistics", showsStatistics, "statistics.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsHub));

    // Unlockables: panel 1 slides into the middle; its Unlock buys it.
    ASSERT_TRUE(clickAt(0, HUB_UNLOCKABLES_Y));
    ASSERT_TRUE(reach("the unlockables", showsUnlockables));
    ASSERT_TRUE(clickAt(0, UNLOCK_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(keep("the unlockables", showsUnlockables, "unlockables-bought.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsHub));

    // Customisation: Engine (outer), its red swatch.
    ASSERT_TRUE(clickAt(0, HUB_CUSTOMIZE_Y));
    ASSERT_TRUE(reach("the customisation", showsCustomization));
    ASSERT_TRUE(clickAt(ENGINE_OUTER_X, ENGINE_OUTER_Y));
    ASSERT_TRUE(reach("the outer exhaust's hues",
                      [](const EndToEnd::Picture& p) { return showsCustomization(p) && redSwatchPixels(p) > 20; }));
    ASSERT_TRUE(clickAt(FIRST_SWATCH_X, FIRST_SWATCH_Y));
    ASSERT_TRUE(game->waitForFrame()) << game->report();
    ASSERT_TRUE(keep("the customisation", showsCustomization, "customization-exhaust.png"));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsHub));

    // Back to the main menu, which saves; Quit.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    EXPECT_EQ(game->waitForExit(), 0) << game->report();
    EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();

    // The saved profile, as the program's own reader finds it.
    {
        UserDataEngine user;
        writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game->userFolder() + "QV5demo.pro"));
        auto profiles = std::make_unique<ProfileManager>();
        const ProfileData& ace = profiles->profiles[profiles->currentProfile];
        EXPECT_EQ(ace.getName(), L"Ace");
        EXPECT_EQ(ace.counters[ProfileData::KEYS_COUNTER].get(), 30);
        EXPECT_TRUE(ace.unlockableObtained[1]);
        EXPECT_EQ(ace.unlockableOn[1], 1);
        for (int i = 0; i < NUM_UNLOCKABLES; ++i) {
            if (i == 1) continue;
            EXPECT_FALSE(ace.unlockableObtained[i]) << i;
        }
        EXPECT_EQ(ace.paintJob.exhaustColor1, CHOSEN_EXHAUST);
        EXPECT_EQ(ace.counters[19].get(), 4);
    }

    const std::string output = game->programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_FALSE(game->logHas("OpenGL error")) << game->report();
}
