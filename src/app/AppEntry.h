#pragma once
// The application entry: the arguments, the event loop, the engine and the
// application object built on the first empty event queue and rebuilt on a
// restart request, and the exit-time web address.
#include <cstdint>
#include <functional>

union SDL_Event;
class Context;
class Global;
class Oqa;

class AppEntry {
public:
    // Makes the game's application object.
    using GlobalFactory = std::function<Global*()>;
    // What tests replace.
    struct Hooks {
        // The engine, which stores itself in OQA; null: the real one.
        std::function<Oqa*()> createEngine;
        // One engine frame over the root context; null: Oqa::frame.
        std::function<void(Oqa& engine, Context* root)> runFrame;
    };

    explicit AppEntry(GlobalFactory createGlobal, Hooks hooks = {});
    // Deletes the engine and the application object if they still exist.
    ~AppEntry();
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    // The program: stores the arguments, makes the application folder
    // current, runs the loop, then shuts down and opens the exit-time
    // address. Returns the exit status, 0.
    int run(int argc, char** argv);
    // Polls events until a quit request meets an empty queue; every empty
    // queue runs a frame.
    void runEventLoop();
    // One event: the quit keys, focus and mouse, then the engine's own
    // handling when the engine exists.
    void dispatch(const SDL_Event& event);
    // Builds the engine and the application object when absent and runs one
    // frame; false when the menus have ended. A restart request deletes both
    // after the frame.
    bool createOQA();
    void deleteOQA();
    // Shuts down, then hands the application object's pendingUrl to the
    // browser if UrlOpener accepts it; a refused address is logged first.
    void openPendingUrlAtExit();

    bool isQuitRequested() const { return bQuit; }

    // Every argument after the program's own path, in order, as wide text.
    static void storeArguments(int argc, char** argv);

private:
    GlobalFactory createGlobal;
    Hooks hooks;
    bool bQuit = false;

    void windowFocusGained();
    void windowFocusLost();
    void onMouseButtonDown(int x, int y, int button);
    void onMouseButtonUp(int x, int y, int button);
    void onMouseMotion(int x, int y);
    void onMouseWheel(int delta);
    // 0 left, 1 right, 2 middle; -1 for the other buttons.
    static int mouseButtonIndex(uint8_t button);
};
