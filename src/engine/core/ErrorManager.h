#pragma once
// The one place where the program ends on an error it cannot handle.
#include <string>

#include "engine/core/object/RuntimeClass.h"

class ErrorManager {
    OQA_DECLARE_ROOT_CLASS();

public:
    ErrorManager();
    virtual ~ErrorManager() = default;

    // Never returns. Usable through a null pointer: it touches no member.
    [[noreturn]] static void error(const wchar_t* format, ...);
    static std::wstring getGLErrorName(unsigned code);
    static std::wstring getCrashScreenshotPath();
};

// Installed by the graphics service: the crash screenshot, and leaving full
// screen with the window and GL context released before the box shows.
extern bool (*oqaCrashScreenshotHook)(const std::wstring& path);
extern void (*oqaReleasePresentationHook)();
// Installed by a harness that must keep what led to a fatal error (a fuzz
// target: libFuzzer keeps the input of a crash, not of an exit): runs after
// the report in place of the forced exit with status 255, and does not
// return (it aborts). The program itself installs none.
extern void (*oqaFatalExitHook)();

// "Error: %s\n Function: %s()\n File: %s\n Line: %d"
[[noreturn]] void oqaFatal(const char* function, const char* file, int line, const wchar_t* format, ...);
// "Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d"
[[noreturn]] void oqaAssertFailed(const wchar_t* message, const char* statement, const char* function,
                                  const char* file, int line);

#define OQA_FATAL(...) oqaFatal(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define OQA_ASSERT(expr) \
    ((expr) ? (void)0 : oqaAssertFailed(L"Assertion failed.", #expr, __func__, __FILE__, __LINE__))
// An assertion whose failure text comes from the library call itself.
#define OQA_ASSERT_MSG(expr, message) \
    ((expr) ? (void)0 : oqaAssertFailed(message, #expr, __func__, __FILE__, __LINE__))
