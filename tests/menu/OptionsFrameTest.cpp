// The options screens in a real window on the generated data set, reached
// from the game's real main menu after a real start-up: SDL mouse events at
// the screens' own positions go through the application's event dispatch,
// each screen is drawn, read back, saved as a PNG for review and checked
// where its title and one of its items stand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/AppEntry.h"
#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/framework/GameContextMain.h"
#include "menu/ContextAdvancedGraphics.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHelp.h"
#include "menu/ContextManager.h"
#include "menu/ContextOptions.h"
#include "menu/ContextSoundOptions.h"
#include "support/LoaderRig.h"
#include "support/MenuFrameRig.h"
#include "support/PngFile.h"

namespace {

// The application object of the program: its main menu is the game's.
struct MainMenuGlobal : RigGlobal {
    void createMainMenu() override { pushScreen(new GameContextMain()); }
};

// A start-up in a multilanguage installation, English chosen, with the
// events of the SDL queue dispatched as the program dispatches them.
struct OptionsFrameRig {
    // Declared first, so that it goes last: by then the engine and the
    // application object are gone and it has nothing left to delete.
    AppEntry entry{[]() -> Global* { return nullptr; }};
    LoaderRig rig{LoaderRig::Languages{-1, 0, L""}};
    OqaInput input;
    PointerEventManager pointerEvents;

    OptionsFrameRig() {
        Oqa& engine = rig.engine();
        engine.pInput = &input;
        engine.pPointerEventManager = &pointerEvents;
        engine.bHasFocus = true;
        input.bTrackKeyboard = false;
        input.bTrackJoystick = false;
        rig.start(new MainMenuGlobal());
        // A player, so that the main menu asks for no name.
        rig.global->profiles.addProfile(L"Ace");
        rig.global->profiles.setCurrentProfile(0);
        rig.loadAll();
        // Windowed as the window is, so that leaving the display settings
        // rebuilds nothing.
        rig.global->config.bFullScreen = rig.scene.graphics->bFullScreen;
        rig.global->config.bAllowLetterbox = rig.scene.graphics->bAllowLetterbox;
    }
    ~OptionsFrameRig() {
        Oqa& engine = rig.engine();
        delete GLOBAL;
        GLOBAL = nullptr;
        rig.global = nullptr;
        engine.pInput = nullptr;
        engine.pPointerEventManager = nullptr;
    }
    OptionsFrameRig(const OptionsFrameRig&) = delete;
    OptionsFrameRig& operator=(const OptionsFrameRig&) = delete;

    Context* active() const { return rig.global->getActiveScreen(); }
    // Frames of the program: the queue's events, the input, the screen
    // stack's tick and the pick under the pointer.
    void frames(int count) {
        Oqa& engine = rig.engine();
        for (int i = 0; i < count; ++i) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) entry.dispatch(event);
            ++engine.frameCount;
            engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
            engine.frameLimiter.frameTime += 0.05;
            input.update();
            Context* root = rig.global->getRootContext();
            root->tickContext(0.0, 0.0);
            pointerEvents.update(root);
        }
    }
    // The mouse moves to the world point of an 800 x 480 menu screen and
    // clicks there, a frame down and a frame up; then the frames that let
    // the next screen come in.
    void click(float x, float y) {
        const int wx = static_cast<int>(400.0f + x);
        const int wy = static_cast<int>(240.0f - y);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = wx;
        motion.motion.y = wy;
        SDL_PushEvent(&motion);
        frames(2);
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.x = wx;
        button.button.y = wy;
        SDL_PushEvent(&button);
        frames(1);
        button.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&button);
        frames(20);
    }
    // The screen stack drawn, saved for review and read back.
    GraphicsScene::Snapshot draw(const char* png) {
        rig.scene.beginFrame(0xFF000000u);
        rig.global->getRootContext()->renderContext();
        const GraphicsScene::Snapshot frame = rig.scene.snapshot();
        EXPECT_TRUE(writePng(testOutputPath(png), frame.width, frame.height, frame.pixels)) << png;
        return frame;
    }
};

template <class Screen>
bool isA(const Context* context) {
    return context && typeid(*context) == typeid(Screen);
}

// The title's white text on the top line, centred.
int titlePixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, -150, 185, 150, 216); }
// Anything lit in a box around a world point.
int litAround(const GraphicsScene::Snapshot& frame, int x, int y, int halfWidth) {
    return litMenuPixels(frame, x - halfWidth, y - 12, x + halfWidth, y + 12);
}
// The frame-rate counter's corner.
int counterPixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, 320, 222, 400, 240); }

}  // namespace

TEST(OptionsFrames, EveryOptionsScreenFromTheMainMenuByMouseClicks) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    OptionsFrameRig app;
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
        EXPECT_GT(titlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 100, 120), 200);
        EXPECT_GT(litAround(frame, 0, -200, 70), 100);
        EXPECT_EQ(counterPixels(frame), 0);
    }

    // Gameplay: its check boxes, In-game help ticked.
    app.click(0.0f, 100.0f);
    ASSERT_TRUE(isA<ContextGameplayOptions>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("gameplay-options.png");
        EXPECT_GT(titlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 75, 24), 100);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Graphics: Detail in the middle, Advanced Options at the bottom right.
    app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<ContextGraphicsOptions>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("graphics-options.png");
        EXPECT_GT(titlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 0, 0, 120), 200);
    }
    app.click(257.0f, -200.0f);
    ASSERT_TRUE(isA<ContextAdvancedGraphics>(app.active()));
    auto* advanced = static_cast<ContextAdvancedGraphics*>(app.active());
    {
        const GraphicsScene::Snapshot frame = app.draw("advanced-graphics.png");
        EXPECT_GT(titlePixels(frame), 40);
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
        EXPECT_GT(titlePixels(frame), 40);
        EXPECT_GT(litAround(frame, 64, 100, 120), 200);
    }
    app.click(-305.0f, -200.0f);
    ASSERT_EQ(app.active(), options);

    // Help: the two links.
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextHelp>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("help-screen.png");
        EXPECT_GT(titlePixels(frame), 40);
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
