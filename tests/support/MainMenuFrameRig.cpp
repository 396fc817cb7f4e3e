#include "support/MainMenuFrameRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/net/OqaNetwork.h"
#include "game/program/GameContextMain.h"
#include "menu/ContextLanguageSelect.h"
#include "support/PngFile.h"

namespace {
// The application object of the program: its main menu is the game's.
struct MainMenuGlobal : RigGlobal {
    void createMainMenu() override { pushScreen(new GameContextMain()); }
};
}  // namespace

MainMenuFrameRig::MainMenuFrameRig(void (*beforeLoading)(LoaderRig& rig)) { setUp(L"Ace", nullptr, beforeLoading); }

MainMenuFrameRig::MainMenuFrameRig(const char* configText, void (*beforeLoading)(LoaderRig& rig))
    : rig{LoaderRig::Languages{-1, 0, L""}, configText} {
    setUp(L"Ace", nullptr, beforeLoading);
}

MainMenuFrameRig::MainMenuFrameRig(const ChosenFlag& flag) : rig{LoaderRig::Languages{-1, -1, L""}} {
    setUp(flag.playerName, &flag, nullptr);
}

void MainMenuFrameRig::setUp(const wchar_t* playerName, const ChosenFlag* flag,
                             void (*beforeLoading)(LoaderRig& rig)) {
    Oqa& engine = rig.engine();
    engine.pInput = &input;
    engine.pPointerEventManager = &pointerEvents;
    engine.bHasFocus = true;
    input.bTrackKeyboard = false;
    input.bTrackJoystick = false;
    rig.start(new MainMenuGlobal());
    // A player, so that the main menu asks for no name.
    rig.global->profiles.addProfile(playerName);
    rig.global->profiles.setCurrentProfile(0);
    if (beforeLoading) beforeLoading(rig);
    if (flag) {
        // The loader waits on the flags; the flag is clicked there.
        for (int i = 0; i < 400 && !isA<ContextLanguageSelect>(active()); ++i) rig.frame();
        EXPECT_TRUE(isA<ContextLanguageSelect>(active())) << "no flag screen while loading";
        // The first move turns the mouse on, which puts it back where the
        // screen left the pointer; the second is where the flag is.
        frames(2);
        moveMouse(flag->x, flag->y);
        moveMouse(flag->x, flag->y);
        click(flag->x, flag->y);
        EXPECT_FALSE(isA<ContextLanguageSelect>(active())) << "the flag screen stays";
    }
    rig.loadAll();
    // Windowed as the window is, so that leaving the display settings
    // rebuilds nothing.
    rig.global->config.bFullScreen = rig.scene.graphics->bFullScreen;
    rig.global->config.bAllowLetterbox = rig.scene.graphics->bAllowLetterbox;
}

MainMenuFrameRig::~MainMenuFrameRig() {
    Oqa& engine = rig.engine();
    delete GLOBAL;
    GLOBAL = nullptr;
    rig.global = nullptr;
    // After the application object, whose screens may hold network roles.
    if (network) {
        engine.pNetwork = nullptr;
        network.reset();
    }
    engine.pInput = nullptr;
    engine.pPointerEventManager = nullptr;
}

void MainMenuFrameRig::holdNetwork() {
    if (network) return;
    network = std::make_unique<OqaNetwork>();
    network->bEmulateLocalhost = true;
    rig.engine().pNetwork = network.get();
}

Context* MainMenuFrameRig::active() const { return rig.global->getActiveScreen(); }

void MainMenuFrameRig::frames(int count, double delta) {
    Oqa& engine = rig.engine();
    for (int i = 0; i < count; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) entry.dispatch(event);
        ++engine.frameCount;
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += delta;
        if (network) LoaderRig::now += delta;
        input.update();
        Context* root = rig.global->getRootContext();
        root->tickContext(0.0, 0.0);
        pointerEvents.update(root);
    }
}

void MainMenuFrameRig::moveMouse(float x, float y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(400.0f + x);
    motion.motion.y = static_cast<int>(240.0f - y);
    SDL_PushEvent(&motion);
    frames(2);
}

void MainMenuFrameRig::click(float x, float y, int settleFrames) {
    moveMouse(x, y);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = static_cast<int>(400.0f + x);
    button.button.y = static_cast<int>(240.0f - y);
    SDL_PushEvent(&button);
    frames(1);
    button.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&button);
    frames(settleFrames);
}

void MainMenuFrameRig::pressKey(int key) {
    // The rig reads no keyboard: the key is set as the input service would set it.
    input.keyState[key] = 1;
    frames(1);
    input.keyState[key] = 0;
    frames(1);
}

GraphicsScene::Snapshot MainMenuFrameRig::draw(const char* png) {
    rig.scene.beginFrame(0xFF000000u);
    rig.global->getRootContext()->renderContext();
    const GraphicsScene::Snapshot frame = rig.scene.snapshot();
    EXPECT_TRUE(writePng(testOutputPath(png), frame.width, frame.height, frame.pixels)) << png;
    return frame;
}
