#include "app/AppEntry.h"

#include <SDL.h>

#include <utility>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/Platform.h"
#include "platform/TerminationSignal.h"
#include "platform/UrlOpener.h"
#include "platform/WideText.h"

AppEntry::AppEntry(GlobalFactory globalFactory, Hooks entryHooks)
    : createGlobal(std::move(globalFactory)), hooks(std::move(entryHooks)) {
    OQA_ASSERT(createGlobal);
    if (!hooks.createEngine) hooks.createEngine = [] { return new Oqa(); };
    if (!hooks.runFrame) hooks.runFrame = [](Oqa& engine, Context* root) { engine.frame(root); };
}

AppEntry::~AppEntry() { deleteOQA(); }

int AppEntry::run(int argc, char** argv) {
    storeArguments(argc, argv);
    // Relative data paths resolve against the application folder.
    setCurrentFolder(getBasePath());
    runEventLoop();
    // From here the program saves and ends; a SIGTERM no longer cuts it short.
    TerminationSignal::beginShutdown();
    openPendingUrlAtExit();
    return 0;
}

void AppEntry::storeArguments(int argc, char** argv) {
    if (argc > 0) programName = getFileName(utf8ToWide(argv[0]));
    commandLineParameters.clear();
    for (int i = 1; i < argc; ++i) commandLineParameters.push_back(utf8ToWide(argv[i]));
}

void AppEntry::runEventLoop() {
    // A quit request waits for the queue to run empty and one more frame.
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            dispatch(event);
            continue;
        }
        // A SIGTERM quits as a closed window does; the loop has taken it, so
        // the grace no longer runs and the shutdown's saves are not cut.
        if (TerminationSignal::isRequested() && !bQuit) {
            TerminationSignal::beginShutdown();
            if (OQA) OQA_LOG(L"SIGTERM received: quitting.");
            bQuit = true;
        }
        if (!createOQA()) bQuit = true;
        if (bQuit) return;
    }
}

void AppEntry::dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: bQuit = true; break;
        case SDL_KEYDOWN:
            if ((event.key.keysym.sym == SDLK_F4 || event.key.keysym.sym == SDLK_q) &&
                (event.key.keysym.mod & (KMOD_ALT | KMOD_GUI)))
                bQuit = true;
            break;
        case SDL_WINDOWEVENT:
            // A window that was replaced still reports losing its focus after the
            // new one has it: only the window on show speaks for the focus.
            if (OQA && !OQA->isCurrentWindow(event.window.windowID)) return;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) windowFocusGained();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) windowFocusLost();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && OQA && OQA->pGraphics)
                OQA->pGraphics->onWindowSizeChanged(event.window.data1, event.window.data2);
            break;
        case SDL_MOUSEMOTION: onMouseMotion(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            if (int b = mouseButtonIndex(event.button.button); b >= 0)
                onMouseButtonDown(event.button.x, event.button.y, b);
            break;
        case SDL_MOUSEBUTTONUP:
            if (int b = mouseButtonIndex(event.button.button); b >= 0)
                onMouseButtonUp(event.button.x, event.button.y, b);
            break;
        // Only the vertical amount counts; the direction flag is not applied.
        case SDL_MOUSEWHEEL: onMouseWheel(event.wheel.y * 120); break;
        default: break;
    }
    if (OQA) OQA->handleEvent(event);
}

bool AppEntry::createOQA() {
    // Both objects on the first empty queue, and after a restart.
    if (!OQA) {
        Oqa* engine = hooks.createEngine();
        OQA_ASSERT(engine && engine == OQA);
        GLOBAL = createGlobal();
        GLOBAL->initPreLoader();
        OQA_LOG(L"Entering game loop.");
    }
    // One frame.
    hooks.runFrame(*OQA, GLOBAL->getRootContext());
    // The end of the menus outweighs a restart request of the same frame.
    if (GLOBAL->haveMenusEnded()) return false;
    // A restart rebuilds both on the next empty queue.
    if (bRestartRequested) {
        deleteOQA();
        bRestartRequested = false;
    }
    return true;
}

void AppEntry::deleteOQA() {
    if (OQA) OQA_LOG(L"OQA shutting down...");
    SDL_PauseAudio(1);
    if (GLOBAL) {
        delete GLOBAL;
        GLOBAL = nullptr;
    }
    // The engine's destructor clears OQA.
    if (OQA) delete OQA;
}

void AppEntry::openPendingUrlAtExit() {
    if (!GLOBAL) return;
    const std::wstring url = GLOBAL->pendingUrl;
    // Checked while the log is still open, so a refusal can be told.
    const std::wstring argument = UrlOpener::check(url, getApplicationFolder());
    if (!url.empty() && argument.empty()) OQA_LOG(L"Refusing to open [%s].", url.c_str());
    deleteOQA();
    if (!argument.empty()) UrlOpener::launch(argument);
}

void AppEntry::windowFocusGained() {
    if (!OQA) return;
    OQA_LOG(L"Window focus gained.");
    OQA->bHasFocus = true;
}

void AppEntry::windowFocusLost() {
    if (!OQA) return;
    OQA_LOG(L"Window focus lost.");
    OQA->bHasFocus = false;
}

void AppEntry::onMouseButtonDown(int x, int y, int button) {
    if (!OQA || !OQA->pInput) return;
    OqaInput& input = *OQA->pInput;
    input.setInputMode(1);
    input.pressMouseButton(button);
    if (button != 0 || input.inputMode != 1) return;
    // A left press starts the one touch point of the mouse afresh.
    for (BasicLink* link = input.touchList->firstChild; link; link = link->next) link->bDestroyRequested = true;
    TouchPoint* point = input.addPointer();
    point->time = point->previousTime = OqaInput::now();
    point->downFrame = OQA->frameCount + 1;
    point->tag = 0;
    point->position.x = static_cast<float>(x);
    point->position.y = static_cast<float>(y);
    point->pressPosition = point->previousPosition = point->position;
}

void AppEntry::onMouseButtonUp(int x, int y, int button) {
    if (!OQA || !OQA->pInput) return;
    OqaInput& input = *OQA->pInput;
    input.releaseMouseButton(button);
    // Only the left button holds the touch point.
    TouchPoint* point = input.getPointer(0);
    if (button != 0 || input.inputMode != 1 || !point) return;
    point->previousTime = point->time;
    point->time = OqaInput::now();
    point->upFrame = OQA->frameCount + 1;
    point->tag = -1;
    point->position.x = static_cast<float>(x);
    point->position.y = static_cast<float>(y);
}

void AppEntry::onMouseMotion(int x, int y) {
    if (!OQA || !OQA->pInput) return;
    OqaInput& input = *OQA->pInput;
    input.setInputMode(1);
    input.setMousePosition(x, y);
    TouchPoint* point = input.getPointer(0);
    if (input.inputMode != 1 || !point) return;
    // The first move event of a frame keeps where the frame started.
    if (point->moveFrame != OQA->frameCount + 1) {
        point->moveFrame = OQA->frameCount + 1;
        point->previousTime = point->time;
        point->previousPosition = point->position;
    }
    point->time = OqaInput::now();
    point->position.x = static_cast<float>(x);
    point->position.y = static_cast<float>(y);
}

void AppEntry::onMouseWheel(int delta) {
    if (!OQA || !OQA->pInput) return;
    OQA->pInput->addMouseWheel(delta);
}

int AppEntry::mouseButtonIndex(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
