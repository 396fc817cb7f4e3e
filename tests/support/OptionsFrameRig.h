#pragma once
// The game's real start-up in a real window on the generated data set, in a
// multilanguage installation with English chosen and a player "Ace": SDL
// mouse events at menu positions go through the application's event
// dispatch, frames run as the program runs them, and the screen stack is
// drawn, saved as a PNG for review and read back. With the pixel counts of
// the options screens' frame tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/AppEntry.h"
#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/framework/GameContextMain.h"
#include "menu/ContextManager.h"
#include "support/LoaderRig.h"
#include "support/MenuFrameRig.h"
#include "support/PngFile.h"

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
inline int titlePixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, -150, 185, 150, 216); }
// Anything lit in a box around a world point.
inline int litAround(const GraphicsScene::Snapshot& frame, int x, int y, int halfWidth) {
    return litMenuPixels(frame, x - halfWidth, y - 12, x + halfWidth, y + 12);
}
// The frame-rate counter's corner.
inline int counterPixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, 320, 222, 400, 240); }
