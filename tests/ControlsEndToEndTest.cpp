// The controls end to end on a display of its own, driven by real X input:
// a newcomer binds player 1's primary fire to F through the capture box,
// walks back to the main menu with Escape and quits; the saved record holds
// the new key and no longer the old one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameConfiguration.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/TempHome.h"
#include "support/UserDataEngine.h"

namespace {

// Where the screens' items stand (logical units).
constexpr int OPTIONS_BUTTON_Y = -150;
constexpr int CONTROLS_BUTTON_Y = 50;
constexpr int KEYBOARD_BUTTON_Y = 100;
constexpr int PLAYER1_BUTTON_Y = -150;
constexpr int FIRE_ROW_Y = -50;
constexpr int QUIT_X = -305;
constexpr int QUIT_Y = -200;
// Clear of every item.
constexpr int POINTER_REST_X = 300;
constexpr int POINTER_REST_Y = -120;
constexpr int CODE_F = 33;
constexpr int CODE_SPACE = 57;

// The primary fire row's value: one narrow letter in the middle of the row,
// nothing where a wider name such as "Space" would reach.
int valuePixels(const EndToEnd::Picture& p, int left, int right) {
    return frameShotPixels(p, left, FIRE_ROW_Y - 8, right, FIRE_ROW_Y + 8);
}
bool fireRowReadsOneLetter(const EndToEnd::Picture& p) {
    return valuePixels(p, -6, 6) > 3 && valuePixels(p, -40, -12) == 0 && valuePixels(p, 12, 40) == 0;
}

class ControlsEndToEnd : public testing::Test {
protected:
    EndToEnd game;

    template <class Test>
    ::testing::AssertionResult reach(const char* what, Test test, EndToEnd::Picture* picture = nullptr) {
        return reachScreen(game, what, test, picture);
    }
    ::testing::AssertionResult clickAt(int x, int y) { return clickOn(game, x, y); }
};

}  // namespace

// From the first start's main menu: Options, Controls, Keyboard, Player 1
// Controls, Primary fire, F; the row reads F. Four Escapes back to the main
// menu, which saves; Quit. The record holds F (33) as player 1's primary
// fire and Space (57) nowhere.
TEST_F(ControlsEndToEnd, PrimaryFireBoundToFIsSaved) {
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    bool bIntroSeen = false;
    skipLogoAndIntro(game, &bIntroSeen);
    if (HasFatalFailure()) return;

    // The name entry over the main menu; a name makes the first profile.
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reach("name entry", showsNameEntry));
    ASSERT_TRUE(game.typeText("Ace")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));

    ASSERT_TRUE(clickAt(0, OPTIONS_BUTTON_Y));
    ASSERT_TRUE(reach("Options", showsOptions));
    ASSERT_TRUE(clickAt(0, CONTROLS_BUTTON_Y));
    ASSERT_TRUE(reach("Controls", showsControls));
    ASSERT_TRUE(clickAt(0, KEYBOARD_BUTTON_Y));
    ASSERT_TRUE(reach("Keyboard", showsKeyboard));
    ASSERT_TRUE(clickAt(0, PLAYER1_BUTTON_Y));
    ASSERT_TRUE(reach("Player 1 Controls", showsKeyMapping));

    // Primary fire opens the capture box over the mapping; F is taken.
    ASSERT_TRUE(clickAt(0, FIRE_ROW_Y));
    // The click is held over more than two frames: the box is on top when
    // it ends. No screenshot while it waits: it would take F9 as the new key.
    // F is held as long, so the box has closed when it is released.
    ASSERT_TRUE(game.pressKeyAlone("f")) << game.report();
    ASSERT_TRUE(game.movePointer(POINTER_REST_X, POINTER_REST_Y)) << game.report();
    EndToEnd::Picture mapping;
    ASSERT_TRUE(reach(
        "Primary fire reading F",
        [](const EndToEnd::Picture& p) { return showsKeyMapping(p) && fireRowReadsOneLetter(p); }, &mapping));
    EXPECT_TRUE(EndToEnd::writePicturePng(mapping, testOutputPath("player1-fire-f.png")));

    // Mapping, keyboard, controls, options: the main menu saves as it comes back.
    for (const char* left : {"Keyboard", "Controls", "Options", "main menu"}) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(game.pressKey("Escape")) << game.report();
        ASSERT_TRUE(game.waitForFrame()) << game.report();
    }
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    ASSERT_TRUE(clickAt(QUIT_X, QUIT_Y));
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();

    // The record as the program's own reader finds it.
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game.userFolder() + "QV5demo.hst"));
    auto config = std::make_unique<GameConfiguration>();
    EXPECT_EQ(config->keyBindings[GameConfiguration::KEY_FIRE][0], CODE_F);
    for (const auto& action : config->keyBindings)
        for (int code : action) EXPECT_NE(code, CODE_SPACE);
    EXPECT_NE(config->chatKey, CODE_SPACE);
    for (const auto& action : config->joystickBindings)
        for (int code : action) EXPECT_NE(code, CODE_SPACE);

    const std::string output = game.programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
}
