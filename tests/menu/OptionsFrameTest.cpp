// The options screens in a real window on the generated data set, reached
// from the game's real main menu after a real start-up: SDL mouse events at
// the screens' own positions go through the application's event dispatch,
// each screen is drawn, read back, saved as a PNG for review and checked
// where its title and one of its items stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/program/GameContextMain.h"
#include "menu/ContextAdvancedGraphics.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHelp.h"
#include "menu/ContextManager.h"
#include "menu/ContextOptions.h"
#include "menu/ContextSoundOptions.h"
#include "support/MainMenuFrameRig.h"
#include "support/MenuFrameRig.h"
#include "support/PngFile.h"

TEST(OptionsFrames, EveryOptionsScreenFromTheMainMenuByMouseClicks) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MainMenuFrameRig app;
    // The studio logo and the story intro, each skipped by a click.
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));

    // Options... on the main menu.
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextOptions>(app.active()));
    auto* options = static_cast<ContextOptions*>(app.active());
    ASSERT_NE(options->pLanguageButton, nullptr);
    {
        const GraphicsScene::Snapshot frame = app.draw("options-menu.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 100, 120), 200);
        EXPECT_GT(litAround(frame, 0, -200, 70), 100);
        EXPECT_EQ(counterPixels(frame), 0);
    }

    // Gameplay: its check boxes, In-game help ticked.
    app.click(0.0f, 100.0f);
    ASSERT_TRUE(isA<ContextGameplayOptions>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("gameplay-options.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 75, 24), 100);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Graphics: Detail in the middle, Advanced Options at the bottom right.
    app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<ContextGraphicsOptions>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("graphics-options.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 0, 120), 200);
    }
    app.click(257.0f, -200.0f);
    ASSERT_TRUE(isA<ContextAdvancedGraphics>(app.active()));
    auto* advanced = static_cast<ContextAdvancedGraphics*>(app.active());
    {
        const GraphicsScene::Snapshot frame = app.draw("advanced-graphics.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 125, 120), 200);
        EXPECT_EQ(counterPixels(frame), 0);
    }
    // Show fps: the counter at once, in the top right corner.
    app.click(-103.0f, -125.0f);
    EXPECT_TRUE(app.rig.global->config.bShowFps);
    {
        const GraphicsScene::Snapshot frame = app.draw("advanced-graphics-fps.png");
        EXPECT_GT(counterPixels(frame), 5);
    }
    EXPECT_EQ(app.active(), advanced);
    app.click(-305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextGraphicsOptions>(app.active()));
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Sound: Audio quality on the first row, right of the middle.
    app.click(0.0f, -50.0f);
    ASSERT_TRUE(isA<ContextSoundOptions>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("sound-options.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 64, 100, 120), 200);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Help: the two links.
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextHelp>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("help-screen.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 50, 120), 200);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Language: a restart is asked for, nothing shows.
    ASSERT_FALSE(bRestartRequested);
    app.click(0.0f, -150.0f);
    EXPECT_TRUE(bRestartRequested);
    EXPECT_EQ(app.rig.engine().defaultLanguage, -1);
    EXPECT_EQ(app.active(), options);
    bRestartRequested = false;
}
