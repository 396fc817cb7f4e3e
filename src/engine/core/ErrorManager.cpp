/*
 * Turns a fatal error into a report and ends the program. oqaFatal and oqaAssertFailed add the
 * place in the source and pass on to ErrorManager::error, which logs, takes a screenshot, gives up
 * the window, shows the message and exits. The hooks may be null, and the engine object is tested
 * before use, so an error during startup is reported too.
 */
#include "engine/core/ErrorManager.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(ErrorManager, OQA_ROOT(ErrorManager), OQA_NO_FACTORY)

namespace {
// Set while a report is under way: a second fatal error inside it would recurse.
bool bReporting = false;
}  // namespace

// The crash screenshot; the graphics service installs it when it exists.
bool (*oqaCrashScreenshotHook)(const std::wstring& path) = nullptr;
// Leaves full screen and releases window and GL context before the box shows.
void (*oqaReleasePresentationHook)() = nullptr;
void (*oqaFatalExitHook)() = nullptr;

namespace {
[[noreturn]] void exitAfterFatal() {
    if (oqaFatalExitHook) {
        // The hook may abort, which need not write out buffered output, so stdout is flushed
        // first.
        fflush(stdout);
        oqaFatalExitHook();
    }
    forceExit();
}
}  // namespace

ErrorManager::ErrorManager() { OQA_LOG(L"Starting..."); }

void ErrorManager::error(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring message = formatStringV(format, args);
    va_end(args);

    // An error raised by the reporting steps below lands here: it is printed and the program ends,
    // without another screenshot or box.
    if (bReporting) {
        if (OQA && OQA->pLogger) OQA->pLogger->flush();
        fprintf(stdout, "*** ERROR *** %s\n", wideToUtf8(message).c_str());
        exitAfterFatal();
    }
    bReporting = true;

    // The message goes in as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    oqaLogFn(L"error", L"%s", message.c_str());
    if (OQA) {
        OQA->bShuttingDown = true;
        if (OQA->pInput) SDL_ShowCursor(1);
        if (OQA->pGraphics) {
            // The screenshot comes first because the next hook releases the GL context it needs.
            if (oqaCrashScreenshotHook) oqaCrashScreenshotHook(getCrashScreenshotPath());
            if (oqaReleasePresentationHook) oqaReleasePresentationHook();
        }
    }
    showFatalError(message);
    oqaLogFn(L"error", L"Forced exit.");
    // The log is closed only after its last line has been written.
    if (OQA && OQA->pLogger) OQA->pLogger->closeToCrashLog();
    exitAfterFatal();
}

std::wstring ErrorManager::getGLErrorName(unsigned code) {
    switch (code) {
        case 0: return L"GL_NO_ERROR";
        case 0x500: return L"GL_INVALID_ENUM";
        case 0x501: return L"GL_INVALID_VALUE";
        case 0x502: return L"GL_INVALID_OPERATION";
        case 0x503: return L"GL_STACK_OVERFLOW";
        case 0x504: return L"GL_STACK_UNDERFLOW";
        case 0x505: return L"GL_OUT_OF_MEMORY";
        default: return L"Unknown error.";
    }
}

std::wstring ErrorManager::getCrashScreenshotPath() { return getUserDataFolder() + L"crash." OQA_PRODUCT_ID L".jpg"; }

void oqaFatal(const char* function, const char* file, int line, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring message = formatStringV(format, args);
    va_end(args);
    // The caller's text is formatted beforehand and becomes one argument of this fixed layout.
    ErrorManager::error(L"Error: %s\n Function: %s()\n File: %s\n Line: %d", message.c_str(),
                        utf8ToWide(function).c_str(), getFileName(utf8ToWide(file)).c_str(), line);
}

void oqaAssertFailed(const wchar_t* message, const char* statement, const char* function, const char* file,
                     int line) {
    ErrorManager::error(L"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", message,
                        utf8ToWide(statement).c_str(), utf8ToWide(function).c_str(),
                        getFileName(utf8ToWide(file)).c_str(), line);
}
