#pragma once
// The program's menus in a real window on the generated data set: a
// start-up in a multilanguage installation, English chosen, a player
// chosen, the game's main menu pushed by the application object, and the
// events of the SDL queue dispatched as the program dispatches them. Mouse
// moves and clicks go through SDL events at an 800 x 480 menu screen's
// world points; the screen stack is drawn, saved as a PNG and read back.
//
//   MainMenuFrameRig app;
//   app.click(0.0f, -150.0f);          // Options... on the main menu
//   GraphicsScene::Snapshot frame = app.draw("options.png");
//
// A game started from the menus needs the network service: holdNetwork().
#include <memory>
#include <typeinfo>

#include "app/AppEntry.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/gfx/Context.h"
#include "support/GraphicsScene.h"
#include "support/LoaderRig.h"

class OqaNetwork;

struct MainMenuFrameRig {
    // Declared first, so that it goes last: by then the engine and the
    // application object are gone and it has nothing left to delete.
    AppEntry entry{[]() -> Global* { return nullptr; }};
    LoaderRig rig{LoaderRig::Languages{-1, 0, L""}};
    OqaInput input;
    PointerEventManager pointerEvents;
    // Held from holdNetwork() on.
    std::unique_ptr<OqaNetwork> network;

    MainMenuFrameRig() : MainMenuFrameRig(nullptr) {}
    // beforeLoading runs once the application object is made, before the
    // loader (whose last step pushes the first screens): seeding the user
    // folder or the configuration.
    explicit MainMenuFrameRig(void (*beforeLoading)(LoaderRig& rig));
    // With the user configuration's text in place of the 800 x 480 window's
    // (GraphicsScene::WINDOW_800x480): the window, the input service and the
    // fonts read it as they are made.
    MainMenuFrameRig(const char* configText, void (*beforeLoading)(LoaderRig& rig));
    // The flag at a menu point, clicked on the flag screen the loader waits
    // on (the engine's language setting -1); the player's name as given.
    struct ChosenFlag {
        float x = 0.0f;
        float y = 0.0f;
        const wchar_t* playerName = L"Ace";
    };
    explicit MainMenuFrameRig(const ChosenFlag& flag);
    ~MainMenuFrameRig();
    MainMenuFrameRig(const MainMenuFrameRig&) = delete;
    MainMenuFrameRig& operator=(const MainMenuFrameRig&) = delete;

    // The network service, over the in-memory localhost, for the games the
    // menus start. From then on the clock moves with the frames, since the
    // network roles keep time by it.
    void holdNetwork();

    Context* active() const;
    // Frames of the program: the queue's events, the input, the screen
    // stack's tick and the pick under the pointer; delta seconds each.
    void frames(int count, double delta = 0.05);
    // The mouse moves to the world point of an 800 x 480 menu screen, and
    // two frames.
    void moveMouse(float x, float y);
    // The mouse moves there and clicks, a frame down and a frame up; then
    // the frames that let the next screen come in.
    void click(float x, float y, int settleFrames = 20);
    // The key goes down for a frame, then up for one.
    void pressKey(int key);
    // The screen stack drawn, saved for review and read back.
    GraphicsScene::Snapshot draw(const char* png);

private:
    void setUp(const wchar_t* playerName, const ChosenFlag* flag, void (*beforeLoading)(LoaderRig& rig));
};

template <class Screen>
bool isA(const Context* context) {
    return context && typeid(*context) == typeid(Screen);
}
