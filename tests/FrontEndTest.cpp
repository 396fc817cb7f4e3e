// The program end to end on a display of its own, driven by real X input:
// what a player sees from the start to the end of a session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameConfiguration.h"
#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/ShotPixels.h"
#include "support/UserDataEngine.h"

// A first start from a fresh user folder: the studio logo (in the pictures
// of one start at least) and the story intro, each skipped with Space; the main menu comes up covered at once by
// the name entry, which Escape does not close; a typed name with blanks
// around it makes the first profile; the greeting names it; Quit ends the
// program. The second start greets the player without asking again.
TEST(FrontEnd, FirstStartAsksForANameThenTheMainMenuGreetsThePlayerAndQuits) {
    EndToEnd game;
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    bool bFirstIntroSeen = false;
    bool bFirstLogoCaught = false;
    skipLogoAndIntro(game, &bFirstIntroSeen, false, StudioLogoPass::SPACE, &bFirstLogoCaught);
    if (HasFatalFailure()) return;

    // The main menu's first activation saves; the name entry covers it.
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    // The panel's frame; the title logo above the panel still shows from the
    // main menu beneath.
    ASSERT_TRUE(reachScreen(game, "name entry", showsNameEntry));

    // Escape does not close it; the typed name shows between its blanks.
    ASSERT_TRUE(game.pressKey("Escape")) << game.report();
    ASSERT_TRUE(game.typeText("  Ace ")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("Changing profile to 'Ace'...")) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();

    // The panel gone; the greeting, the title and the menu's buttons.
    EndToEnd::Picture menu;
    std::string menuShot;
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu, &menu, SCREEN_SECONDS, &menuShot));
    EXPECT_GT(brightShotPixels(menu, -100, 0, 100, 36), 10) << "no greeting in " << menuShot;
    EXPECT_GT(orangeShotPixels(menu, -150, 70, 150, 190), 200) << "no title logo in " << menuShot;
    EXPECT_GT(brightShotPixels(menu, -120, -60, 120, -40), 10) << "no Save the World in " << menuShot;

    // Quit, bottom left, ends the program without asking.
    ASSERT_TRUE(game.click(-305, -200)) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();

    // The user data: "Ace" alone in slot 0, current, no profile missing.
    {
        UserDataEngine user;
        writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
        writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game.userFolder() + "QV5demo.hst"));
        auto profiles = std::make_unique<ProfileManager>();
        EXPECT_EQ(profiles->countProfiles(), 1);
        EXPECT_EQ(profiles->getProfileName(0), L"Ace");
        EXPECT_EQ(profiles->currentProfile, 0);
        auto config = std::make_unique<GameConfiguration>();
        EXPECT_FALSE(config->bNoProfileChosen);
        EXPECT_TRUE(config->bTutorialHints);
    }

    // The second start goes from the intro straight to the greeting. When
    // the first Space came after the logo had gone and skipped the intro,
    // the logo is left to end by itself this time: the intro shows.
    ASSERT_TRUE(game.restart()) << game.report();
    bool bSecondIntroSeen = false;
    bool bSecondLogoCaught = false;
    skipLogoAndIntro(game, &bSecondIntroSeen, false, bFirstIntroSeen ? StudioLogoPass::SPACE : StudioLogoPass::RUN_OUT,
                     &bSecondLogoCaught);
    EXPECT_TRUE(bFirstIntroSeen || bSecondIntroSeen) << "the intro was never seen";
    // Each start logged the logo; the pictures of one at least show it.
    EXPECT_TRUE(bFirstLogoCaught || bSecondLogoCaught) << "no picture of either start showed the studio logo";
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    EndToEnd::Picture again;
    std::string againShot;
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu, &again, SCREEN_SECONDS, &againShot));
    EXPECT_GT(brightShotPixels(again, -100, 0, 100, 36), 10) << "no greeting in " << againShot;
    ASSERT_TRUE(game.click(-305, -200)) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
}
