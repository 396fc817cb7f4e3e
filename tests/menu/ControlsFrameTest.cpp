// The controls screens in a real window on the generated data set, reached
// from the game's real main menu by mouse clicks through the application's
// event dispatch: each screen drawn, read back, saved as a PNG for review
// and checked where its title and one of its items stand.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/program/GameContextMain.h"
#include "menu/ContextControls.h"
#include "menu/ContextJoystickPlayer1.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextMouseSettings.h"
#include "menu/ContextOptions.h"
#include "menu/ContextTouchscreenSettings.h"
#include "support/MainMenuFrameRig.h"
#include "support/MenuFrameRig.h"

TEST(ControlsFrames, EveryControlsScreenFromTheMainMenu) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MainMenuFrameRig app;
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextOptions>(app.active()));

    // Controls: Keyboard, Mouse, Joystick / Gamepad.
    app.click(0.0f, 50.0f);
    ASSERT_TRUE(isA<ContextControls>(app.active()));
    Context* controls = app.active();
    {
        const GraphicsScene::Snapshot frame = app.draw("controls-menu.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 100, 120), 200);
        EXPECT_GT(litAround(frame, 0, 0, 120), 200);
    }

    // Keyboard: Sensitivity, In-game chat, the fixed keys.
    app.click(0.0f, 100.0f);
    ASSERT_TRUE(isA<ContextKeyboardSettings>(app.active()));
    Context* keyboard = app.active();
    {
        const GraphicsScene::Snapshot frame = app.draw("keyboard-settings.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 50, 96), 200);
        EXPECT_GT(litAround(frame, 0, 0, 40), 20);
    }

    // Player 1 Controls, then the capture box over Primary fire.
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextKeyboardPlayer1>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("keyboard-player1.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, -50, 96), 200);
    }
    app.click(0.0f, -50.0f);
    ASSERT_TRUE(isA<ContextKeyCapture>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("key-capture.png");
        EXPECT_GT(litAround(frame, 0, 0, 150), 300);
    }
    // A click cancels.
    app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<ContextKeyboardPlayer1>(app.active()));
    EXPECT_EQ(app.rig.global->config.keyBindings[GameConfiguration::KEY_FIRE][0], 57);
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), keyboard);
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), controls);

    // Joystick / Gamepad: the dead zone bars; player 1's mapping.
    app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<ContextJoystickSettings>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("joystick-settings.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 100, 120), 200);
    }
    app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<ContextJoystickPlayer1>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("joystick-player1.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 100, 120), 200);
        EXPECT_GT(litAround(frame, 0, 0, 96), 200);
    }
    app.click(-305.0f, -200.0f);
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), controls);

    // Mouse: the three buttons.
    app.click(0.0f, 50.0f);
    ASSERT_TRUE(isA<ContextMouseSettings>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("mouse-settings.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 0, 96), 200);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), controls);

    // The touchscreen screen, pushed: no button opens it.
    app.rig.global->pContextManager->push(new ContextTouchscreenSettings());
    app.frames(20);
    ASSERT_TRUE(isA<ContextTouchscreenSettings>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("touchscreen-settings.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 95, 150), 100);
        EXPECT_GT(litAround(frame, 0, -30, 150), 100);
    }
}
