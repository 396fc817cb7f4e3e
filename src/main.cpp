// The application entry: arguments, the event loop, and the engine and
// application object built on the first empty event queue.
#include <SDL.h>

#include <clocale>

#include "app/Global.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "game/framework/GameGlobal.h"
#include "menu/ContextManager.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

namespace {

void deleteOQA() {
    if (OQA) OQA_LOG(L"OQA shutting down...");
    SDL_PauseAudio(1);
    if (GLOBAL) {
        delete GLOBAL;
        GLOBAL = nullptr;
    }
    if (OQA) delete OQA;
}

bool createOQA() {
    if (!OQA) {
        new Oqa();
        GLOBAL = new GameGlobal();
        GLOBAL->initPreLoader();
        OQA_LOG(L"Entering game loop.");
    }
    OQA->frame(GLOBAL->pContextManager);
    if (GLOBAL->pContextManager && GLOBAL->pContextManager->bQuitRequested) return false;
    if (bRestartRequested) {
        deleteOQA();
        bRestartRequested = false;
    }
    return true;
}

void windowFocusGained() {
    if (!OQA) return;
    OQA_LOG(L"Window focus gained.");
    OQA->bHasFocus = true;
}

void windowFocusLost() {
    if (!OQA) return;
    OQA_LOG(L"Window focus lost.");
    OQA->bHasFocus = false;
}

void onMouseButtonDown(int, int, int button) {
    if (!OQA || !OQA->pInput) return;
    OQA->pInput->setInputMode(1);
    OQA->pInput->pressMouseButton(button);
}

void onMouseButtonUp(int, int, int button) {
    if (!OQA || !OQA->pInput) return;
    OQA->pInput->releaseMouseButton(button);
}

void onMouseMotion(int x, int y) {
    if (!OQA || !OQA->pInput) return;
    OQA->pInput->setInputMode(1);
    OQA->pInput->setMousePosition(x, y);
}

void onMouseWheel(int delta) {
    if (!OQA || !OQA->pInput) return;
    OQA->pInput->addMouseWheel(delta);
}

int mouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

void openPendingUrlAtExit() {
    if (!GLOBAL) return;
    std::wstring url = GLOBAL->pendingUrl;
    deleteOQA();
    // The address is handed over as one argument, never through a shell.
    if (!url.empty()) openUrl(url);
}

}  // namespace

int main(int argc, char** argv) {
    setlocale(LC_CTYPE, "");
    if (argc > 0) programName = getFileName(utf8ToWide(argv[0]));
    for (int i = 1; i < argc; ++i) commandLineParameters.push_back(utf8ToWide(argv[i]));
    // Relative data paths resolve against the application folder.
    setCurrentFolder(getBasePath());

    bool bQuit = false;
    for (;;) {
        SDL_Event event;
        if (!SDL_PollEvent(&event)) {
            if (!createOQA()) bQuit = true;
            if (bQuit) break;
            continue;
        }
        switch (event.type) {
            case SDL_QUIT: bQuit = true; break;
            case SDL_KEYDOWN:
                if ((event.key.keysym.sym == SDLK_F4 || event.key.keysym.sym == SDLK_q) &&
                    (event.key.keysym.mod & (KMOD_ALT | KMOD_GUI)))
                    bQuit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) windowFocusGained();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) windowFocusLost();
                break;
            case SDL_MOUSEMOTION: onMouseMotion(event.motion.x, event.motion.y); break;
            case SDL_MOUSEBUTTONDOWN: {
                int b = mouseButtonIndex(event.button.button);
                if (b >= 0) onMouseButtonDown(event.button.x, event.button.y, b);
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                int b = mouseButtonIndex(event.button.button);
                if (b >= 0) onMouseButtonUp(event.button.x, event.button.y, b);
                break;
            }
            case SDL_MOUSEWHEEL: onMouseWheel(event.wheel.y * 120); break;
            default: break;
        }
        if (OQA) OQA->handleEvent(event);
    }
    openPendingUrlAtExit();
    return 0;
}
