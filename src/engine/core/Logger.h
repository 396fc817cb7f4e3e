#pragma once
// The program's one log file, recreated at every start.
#include <cstdarg>
#include <string>

#include "engine/core/object/RuntimeClass.h"

class FileStream;

class Logger {
    OQA_DECLARE_ROOT_CLASS();

public:
    // The clock the line prefixes are measured with (seconds); tests inject one.
    typedef double (*Clock)();
    static Clock clock;

    std::wstring logPath;
    FileStream* file = nullptr;
    double previousLineTime = 0;

    Logger();
    virtual ~Logger();

    void printf(const wchar_t* format, ...);
    void printfV(const wchar_t* format, va_list args);
    void closeToCrashLog();
    static std::wstring getCrashLogPath();
    // Writes buffered lines to the disk.
    void flush();
};

// Writes one line through the engine's log, when there is one.
void oqaLog(const wchar_t* format, ...);
// Writes "%s(): %s" with the operation name and the formatted message.
void oqaLogFn(const wchar_t* function, const wchar_t* format, ...);

// The calling function's name as a wide text, for the "%s(): %s" form.
std::wstring oqaWide(const char* text);
#define OQA_LOG(...) oqaLogFn(oqaWide(__func__).c_str(), __VA_ARGS__)
