// The entry driven with synthetic SDL events over a small engine of its own:
// a log, a user configuration and the input service, with a frame step that
// the test scripts.
#include "app/AppEntry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/ContextManager.h"
#include "platform/ByteBuffer.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "support/GraphicsScene.h"
#include "support/TempHome.h"

namespace {

// A bare engine with the services the entry talks to.
class InputEngine : public Oqa {
public:
    explicit InputEngine(const char* text = "[OqaInput]\nbTrackJoystick=No\n") : Oqa(BareTag{}) {
        bReleaseMode = false;
        pLogger = new Logger();
        config = std::make_unique<MemoryIniFile>(ByteBuffer(text, int(strlen(text))));
        pUserConfig = config.get();
        pInput = new OqaInput();
    }
    ~InputEngine() override {
        delete pInput;
        pInput = nullptr;
        pUserConfig = nullptr;
        delete pLogger;
        pLogger = nullptr;
    }

private:
    std::unique_ptr<MemoryIniFile> config;
};

// With a real window (SDL's offscreen driver in headless runs) as well.
class WindowedEngine : public InputEngine {
public:
    WindowedEngine() : InputEngine(GraphicsScene::WINDOW_800x480) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        new OqaGraphics();
    }
    ~WindowedEngine() override {
        delete pGraphics;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Notes whether the engine still existed when it was deleted.
bool bEngineAliveAtGlobalDelete = false;

class ScreenGlobal : public Global {
public:
    ~ScreenGlobal() override {
        bEngineAliveAtGlobalDelete = OQA != nullptr;
        delete pContextManager;
        pContextManager = nullptr;
    }

    // The entry needs only the screen stack: no data archive, no loader.
    void initPreLoader() override { pContextManager = createContextManager(); }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return new ContextManager(); }
};

// The entry over InputEngine and ScreenGlobal in a temporary user folder,
// with SDL's event queue. A run that is still going after 20 frames fails.
struct EntryRig {
    TempHome home;
    int enginesBuilt = 0;
    // Engines built from now on have a window.
    bool bWindowed = false;
    int frames = 0;
    // Engines built so far, at each frame.
    std::vector<int> engineOfFrame;
    // Runs inside frame n (from 1).
    std::function<void(int n)> onFrame = [](int) {};
    AppEntry entry{[]() -> Global* { return new ScreenGlobal(); }, hooks()};

    EntryRig() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~EntryRig() {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        bRestartRequested = false;
    }

    AppEntry::Hooks hooks() {
        AppEntry::Hooks h;
        h.createEngine = [this]() -> Oqa* {
            ++enginesBuilt;
            if (bWindowed) return new WindowedEngine();
            return new InputEngine();
        };
        h.runFrame = [this](Oqa& engine, Context* root) {
            EXPECT_EQ(&engine, OQA);
            EXPECT_EQ(root, static_cast<Context*>(GLOBAL->pContextManager));
            ++frames;
            engineOfFrame.push_back(enginesBuilt);
            onFrame(frames);
            if (frames >= 20) {
                ADD_FAILURE() << "the loop did not end";
                endMenus();
            }
        };
        return h;
    }
    static void endMenus() { GLOBAL->pContextManager->bMenusEnded = true; }
    static OqaInput& input() { return *OQA->pInput; }
    std::string log() const {
        if (OQA) OQA->pLogger->flush();
        return readFileBytes(home.userDataFolder() + "QV5demo.log");
    }
};

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 what, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowId;
    return e;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = 10;
    e.button.y = 20;
    return e;
}

SDL_Event motionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The launcher of the exit-time address, recording instead of starting a browser.
struct RecordingLauncher {
    struct Launch {
        std::wstring argument;
        bool bAfterShutdown;
    };
    static inline std::vector<Launch> launches;
    void (*saved)(const std::wstring&) = UrlOpener::launch;

    RecordingLauncher() {
        launches.clear();
        UrlOpener::launch = [](const std::wstring& argument) {
            launches.push_back({argument, OQA == nullptr && GLOBAL == nullptr});
        };
    }
    ~RecordingLauncher() { UrlOpener::launch = saved; }
};

}  // namespace

// Alt or Command with F4 or Q quits; the key pressed in frame 1 ends the run
// after frame 2. Every key also reaches the input service.
TEST(AppEntry, QuitKeys) {
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        int key;
        bool bQuits;
    } cases[] = {
        {"left Alt+F4", SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, DIK_F4, true},
        {"right Alt+Q", SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, DIK_Q, true},
        {"left Command+Q", SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LGUI, DIK_Q, true},
        {"right Command+F4", SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_RGUI, DIK_F4, true},
        {"Alt+Q with Shift", SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT | KMOD_LSHIFT, DIK_Q, true},
        {"F4 alone", SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_NONE, DIK_F4, false},
        {"Q alone", SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, DIK_Q, false},
        {"Control+Q", SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL, DIK_Q, false},
        {"Shift+F4", SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_RSHIFT, DIK_F4, false},
        {"Alt+W", SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, KMOD_LALT, DIK_W, false},
        {"Alt+F4 released", SDL_KEYUP, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, DIK_F4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        bool bKeyReachedInput = false;
        bool bQuitBeforeFrame2 = false;
        rig.onFrame = [&](int n) {
            if (n == 1) push(keyEvent(c.type, c.sym, c.scancode, c.mod));
            if (n == 2) {
                bKeyReachedInput = EntryRig::input().liveKeyState[c.key] != 0;
                bQuitBeforeFrame2 = rig.entry.isQuitRequested();
            }
            if (n == 3) EntryRig::endMenus();
        };
        rig.entry.runEventLoop();
        EXPECT_EQ(bQuitBeforeFrame2, c.bQuits);
        EXPECT_EQ(rig.frames, c.bQuits ? 2 : 3);
        EXPECT_EQ(bKeyReachedInput, c.type == SDL_KEYDOWN);
    }
}

// The quit event ends the loop the next time the queue is empty: the events
// behind it are still dispatched and one more frame runs.
TEST(AppEntry, QuitEventEndsTheLoopAfterOneMoreFrame) {
    struct Case {
        int pushAtFrame;  // 0: before the loop starts
        int frames;
        int enginesBuilt;
    } cases[] = {{0, 1, 1}, {1, 2, 1}, {3, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pushAtFrame);
        EntryRig rig;
        int mouseXInLastFrame = -1;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        auto pushQuitAndMotion = [&] {
            push(quit);
            push(motionEvent(33, 44));
        };
        if (c.pushAtFrame == 0) pushQuitAndMotion();
        rig.onFrame = [&](int n) {
            if (n == c.pushAtFrame) pushQuitAndMotion();
            mouseXInLastFrame = EntryRig::input().mouseX;
        };
        rig.entry.runEventLoop();
        EXPECT_TRUE(rig.entry.isQuitRequested());
        EXPECT_EQ(rig.frames, c.frames);
        EXPECT_EQ(rig.enginesBuilt, c.enginesBuilt);
        // Before the engine exists the motion is dropped.
        EXPECT_EQ(mouseXInLastFrame, c.pushAtFrame == 0 ? 0 : 33);
        ASSERT_NE(OQA, nullptr);
    }
}

// Focus and mouse events before the first frame are dropped without a trace.
TEST(AppEntry, EventsBeforeTheEngineAreDropped) {
    EntryRig rig;
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) rig.entry.dispatch(windowEvent(what));
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    rig.entry.dispatch(motionEvent(5, 6));
    EXPECT_EQ(OQA, nullptr);
    ASSERT_TRUE(rig.entry.createOQA());
    EXPECT_TRUE(OQA->bHasFocus);
    EXPECT_EQ(EntryRig::input().buttonState[0], 0);
    const std::string log = rig.log();
    EXPECT_NE(log.find("createOQA(): Entering game loop."), std::string::npos) << log;
    EXPECT_EQ(log.find("Window focus"), std::string::npos) << log;
}

TEST(AppEntry, FocusEventsSetTheEngineFlagAndLog) {
    struct Case {
        bool bFocusBefore;
        Uint8 what;
        bool bFocusAfter;
        const char* line;  // null: nothing logged
    } cases[] = {
        {true, SDL_WINDOWEVENT_FOCUS_LOST, false, "windowFocusLost(): Window focus lost.\n"},
        {false, SDL_WINDOWEVENT_FOCUS_GAINED, true, "windowFocusGained(): Window focus gained.\n"},
        {false, SDL_WINDOWEVENT_RESIZED, false, nullptr},
        {true, SDL_WINDOWEVENT_MINIMIZED, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.what));
        EntryRig rig;
        ASSERT_TRUE(rig.entry.createOQA());
        OQA->bHasFocus = c.bFocusBefore;
        rig.entry.dispatch(windowEvent(c.what));
        EXPECT_EQ(OQA->bHasFocus, c.bFocusAfter);
        const std::string log = rig.log();
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Window focus"), std::string::npos) << log;
        }
    }
}

// Rebuilding the window (a change of video settings, or the display taken
// back) leaves the old window's focus events in the queue behind the new
// one's: only the window on show moves the focus, so a stale "lost" cannot
// release a full screen display again and again. A suite of its own: its
// OpenGL driver would end the leak checks of the suite's later tests.
TEST(AppEntryWindow, FocusEventsOfAReplacedWindowAreIgnored) {
    SKIP_WITHOUT_WINDOW();
    EntryRig rig;
    rig.bWindowed = true;
    ASSERT_TRUE(rig.entry.createOQA());
    ASSERT_NE(OQA->pGraphics, nullptr);
    const Uint32 replaced = SDL_GetWindowID(OQA->pGraphics->windowHandle);
    ASSERT_TRUE(OQA->pGraphics->restorePresentation(true));
    const Uint32 shown = SDL_GetWindowID(OQA->pGraphics->windowHandle);
    ASSERT_NE(shown, replaced);
    EXPECT_FALSE(OQA->isCurrentWindow(replaced));
    EXPECT_TRUE(OQA->isCurrentWindow(shown));
    struct Case {
        const char* name;
        Uint32 window;
        Uint8 what;
        bool bFocusAfter;
        int linesAfter;  // "Window focus" lines logged so far
    } cases[] = {
        {"old window lost", replaced, SDL_WINDOWEVENT_FOCUS_LOST, true, 0},
        {"shown window lost", shown, SDL_WINDOWEVENT_FOCUS_LOST, false, 1},
        {"old window gained", replaced, SDL_WINDOWEVENT_FOCUS_GAINED, false, 1},
        {"shown window gained", shown, SDL_WINDOWEVENT_FOCUS_GAINED, true, 2},
        {"old window lost again", replaced, SDL_WINDOWEVENT_FOCUS_LOST, true, 2},
    };
    for (const Case& c : cases) {
        rig.entry.dispatch(windowEvent(c.what, c.window));
        EXPECT_EQ(OQA->bHasFocus, c.bFocusAfter) << c.name;
        const std::string log = rig.log();
        int lines = 0;
        for (size_t at = log.find("Window focus"); at != std::string::npos; at = log.find("Window focus", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.linesAfter) << c.name << "\n" << log;
    }
}

// Without a window (no graphics service) there is nothing to tell apart.
TEST(AppEntry, WithoutAWindowEveryWindowIdCounts) {
    EntryRig rig;
    ASSERT_TRUE(rig.entry.createOQA());
    for (Uint32 id : {0u, 1u, 77u}) {
        EXPECT_TRUE(OQA->isCurrentWindow(id)) << id;
        OQA->bHasFocus = true;
        rig.entry.dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id));
        EXPECT_FALSE(OQA->bHasFocus) << id;
    }
}

// The vertical amount times 120; the horizontal amount and the direction
// flag play no part.
TEST(AppEntry, WheelScaledBy120) {
    struct Case {
        int x, y;
        Uint32 direction;
        int total;
    } cases[] = {
        {0, 1, SDL_MOUSEWHEEL_NORMAL, 120},   {0, -1, SDL_MOUSEWHEEL_NORMAL, -120},
        {0, 3, SDL_MOUSEWHEEL_NORMAL, 360},   {4, 0, SDL_MOUSEWHEEL_NORMAL, 0},
        {0, 1, SDL_MOUSEWHEEL_FLIPPED, 120},  {0, -2, SDL_MOUSEWHEEL_FLIPPED, -240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.direction);
        EntryRig rig;
        ASSERT_TRUE(rig.entry.createOQA());
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = c.x;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        rig.entry.dispatch(e);
        EXPECT_EQ(EntryRig::input().wheelTotal, c.total);
    }
}

// Left, right and middle become mouse buttons 0, 1 and 2 and switch to mouse
// input; the side buttons become no button and no key.
TEST(AppEntry, MouseButtonIndices) {
    struct Case {
        Uint8 button;
        int index;  // -1: not forwarded
    } cases[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, -1}, {SDL_BUTTON_X2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.button));
        EntryRig rig;
        ASSERT_TRUE(rig.entry.createOQA());
        OqaInput& input = EntryRig::input();
        rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONDOWN, c.button));
        for (int n = 0; n < 4; ++n) EXPECT_EQ(input.buttonState[n], n == c.index ? 1 : 0) << n;
        EXPECT_EQ(input.inputMode, c.index >= 0 ? 1 : 0);
        // Released in the same frame: held for exactly one frame.
        rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONUP, c.button));
        for (int n = 0; n < 4; ++n) EXPECT_EQ(input.buttonState[n], n == c.index ? 2 : 0) << n;
        for (int k = 0; k < KEYCODE_COUNT; ++k) EXPECT_EQ(input.liveKeyState[k], 0) << k;
    }
}

// The left button and the motion feed touch point 0 in mouse mode, stamped
// with the number of the frame that will see them.
TEST(AppEntry, LeftButtonFeedsTouchPoint) {
    EntryRig rig;
    ASSERT_TRUE(rig.entry.createOQA());
    OqaInput& input = EntryRig::input();
    OQA->frameCount = 7;
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));  // at (10, 20)
    TouchPoint* point = input.getPointer(0);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->downFrame, 8);
    EXPECT_EQ(point->upFrame, -1);
    EXPECT_EQ(point->tag, 0);
    EXPECT_EQ(point->position, (Vector{10, 20, 0}));
    EXPECT_EQ(point->pressPosition, (Vector{10, 20, 0}));

    rig.entry.dispatch(motionEvent(40, 50));
    rig.entry.dispatch(motionEvent(45, 55));
    EXPECT_EQ(point->moveFrame, 8);
    EXPECT_EQ(point->previousPosition, (Vector{10, 20, 0})) << "the first move of the frame keeps the start";
    EXPECT_EQ(point->position, (Vector{45, 55, 0}));

    // Only the left button releases it.
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    EXPECT_EQ(point->upFrame, -1);
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_EQ(point->upFrame, 8);
    EXPECT_EQ(point->tag, -1);
    EXPECT_EQ(point->position, (Vector{10, 20, 0}));

    // A new press replaces it.
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_NE(input.getPointer(0), point);
    EXPECT_TRUE(point->bDestroyRequested);
    EXPECT_EQ(input.getPointer(1), nullptr);
}

// Without a press in mouse mode a release only releases the button.
TEST(AppEntry, ReleaseWithoutTouchPoint) {
    EntryRig rig;
    ASSERT_TRUE(rig.entry.createOQA());
    OqaInput& input = EntryRig::input();
    input.buttonState[0] = 1;
    rig.entry.dispatch(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_EQ(input.buttonState[0], 0);
    EXPECT_EQ(input.getPointer(0), nullptr);
    EXPECT_EQ(input.inputMode, 0);
}

// A restart request deletes the application object, then the engine, after
// the frame; the next empty queue builds both anew. The end of the menus in
// the same frame wins.
TEST(AppEntry, RestartAfterTheFrame) {
    struct Case {
        int restartAt;
        int endAt;
        std::vector<int> engineOfFrame;
        bool bRestartLeft;
    } cases[] = {
        {2, 4, {1, 1, 2, 2}, false},
        {1, 3, {1, 2, 2}, false},
        {2, 2, {1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restartAt);
        EntryRig rig;
        rig.onFrame = [&](int n) {
            if (n == c.restartAt) bRestartRequested = true;
            if (n == c.endAt) EntryRig::endMenus();
        };
        bEngineAliveAtGlobalDelete = false;
        rig.entry.runEventLoop();
        EXPECT_EQ(rig.engineOfFrame, c.engineOfFrame);
        EXPECT_EQ(bRestartRequested, c.bRestartLeft);
        ASSERT_NE(OQA, nullptr);
        ASSERT_NE(GLOBAL, nullptr);
        EXPECT_EQ(bEngineAliveAtGlobalDelete, !c.bRestartLeft);
    }
}

// Step by step: right after the frame with the request both are gone.
TEST(AppEntry, RestartLeavesNothingUntilTheNextCall) {
    EntryRig rig;
    rig.onFrame = [](int) { bRestartRequested = true; };
    EXPECT_TRUE(rig.entry.createOQA());
    EXPECT_EQ(OQA, nullptr);
    EXPECT_EQ(GLOBAL, nullptr);
    EXPECT_FALSE(bRestartRequested);
    rig.onFrame = [](int) {};
    EXPECT_TRUE(rig.entry.createOQA());
    EXPECT_NE(OQA, nullptr);
    EXPECT_NE(GLOBAL, nullptr);
    EXPECT_EQ(rig.enginesBuilt, 2);
}

// The exit-time address is checked while the log is open and launched
// after the shutdown; a refused one is logged.
TEST(AppEntry, PendingUrlAtExit) {
    struct Case {
        const wchar_t* url;
        bool bLaunched;
        const char* line;  // null: nothing logged about it
    } cases[] = {
        {L"https://example.com/qv5/onlinehelp.php?a=1&b=2", true, nullptr},
        {L"javascript:alert(1)", false, "openPendingUrlAtExit(): Refusing to open [javascript:alert(1)].\n"},
        {L"-n", false, "openPendingUrlAtExit(): Refusing to open [-n].\n"},
        {L"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url, c.url + wcslen(c.url)));
        RecordingLauncher launcher;
        EntryRig rig;
        ASSERT_TRUE(rig.entry.createOQA());
        GLOBAL->pendingUrl = c.url;
        rig.entry.openPendingUrlAtExit();
        EXPECT_EQ(OQA, nullptr);
        EXPECT_EQ(GLOBAL, nullptr);
        const std::string log = rig.log();
        EXPECT_NE(log.find("deleteOQA(): OQA shutting down..."), std::string::npos) << log;
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Refusing"), std::string::npos) << log;
        }
        ASSERT_EQ(RecordingLauncher::launches.size(), c.bLaunched ? 1u : 0u);
        if (c.bLaunched) {
            EXPECT_EQ(RecordingLauncher::launches[0].argument, c.url);
            EXPECT_TRUE(RecordingLauncher::launches[0].bAfterShutdown);
        }
    }
}

TEST(AppEntry, PendingUrlWithoutApplicationObjectDoesNothing) {
    RecordingLauncher launcher;
    EntryRig rig;
    rig.entry.openPendingUrlAtExit();
    EXPECT_TRUE(RecordingLauncher::launches.empty());
}

TEST(AppEntry, StoresArgumentsAfterTheProgramPath) {
    char program[] = "/opt/game/QV5demo";
    char option[] = "-x";
    char accented[] = "\xC3\xA9t\xC3\xA9";
    char* argv[] = {program, option, accented, nullptr};
    const std::wstring savedName = programName;
    const std::vector<std::wstring> savedParameters = commandLineParameters;
    AppEntry::storeArguments(3, argv);
    EXPECT_EQ(programName, L"QV5demo");
    EXPECT_EQ(commandLineParameters, (std::vector<std::wstring>{L"-x", L"\u00e9t\u00e9"}));
    programName = savedName;
    commandLineParameters = savedParameters;
}
