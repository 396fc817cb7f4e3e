/*
 * Writes log lines to one file, each led by the milliseconds since the line before it. The
 * constructor opens the file and writes a header; from then on oqaLog and oqaLogFn reach the
 * logger through the global OQA and do nothing while OQA or its logger is null. A null file means
 * that logging is off, either because the open failed or because closeToCrashLog has ended it.
 */
#include "engine/core/Logger.h"

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Oqa.h"
#include "platform/FileStream.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(Logger, OQA_ROOT(Logger), OQA_NO_FACTORY)

Logger::Clock Logger::clock = getTimeSeconds;

Logger::Logger() {
    logPath = getUserDataFolder() + OQA_PRODUCT_ID L".log";
    previousLineTime = 0;
    file = new FileStream(logPath, FileStream::MODE_WRITE);
    if (file->isOpen) {
        // Line by line, so that a running program's log can be read and a
        // crash loses nothing.
        file->setLineBuffered();
        static const unsigned char mark[3] = {0xEF, 0xBB, 0xBF};
        file->write(mark, 3);
    } else {
        delete file;
        file = nullptr;
    }
    printf(L"Application: %s", getVersionString().c_str());
    printf(L"Current directory: %s", getCurrentFolder().c_str());
    for (const std::wstring& parameter : commandLineParameters) printf(L"Command-line parameter: [%s]", parameter.c_str());
    printf(L"Log file: %s", logPath.c_str());
    int64_t now = 0;
    getCurrentTime(&now);
    printf(L"Log date: %s UTC", formatDateTime(now).c_str());
}

Logger::~Logger() { delete file; }

void Logger::printf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    printfV(format, args);
    va_end(args);
}

void Logger::printfV(const wchar_t* format, va_list args) {
    if (!file) return;
    std::wstring text = formatStringV(format, args);
    double now = clock();
    std::wstring line;
    // A clock that stepped back (SDL's ticks restart after SDL_Quit) gives no prefix.
    double elapsed = previousLineTime > 0 ? (now - previousLineTime) * 1000.0 : 0.0;
    // The fraction is cut off: 12.7 ms after the last line gives +12, and 0.4 ms gives 0, which
    // leaves just the tab. The upper bound keeps the cast within int32_t.
    int32_t ms = elapsed > 0 && elapsed < 2147483647.0 ? static_cast<int32_t>(elapsed) : 0;
    if (ms != 0)
        line = formatString(L"+%lu\t%s", static_cast<unsigned long>(ms), text.c_str());
    else
        line = L"\t" + text;
    file->writeLine(line);
    previousLineTime = now;
}

void Logger::flush() {
    if (file) file->flush();
}

// Closes the log before copying it, so the copy has the last lines. Later lines and a second call
// find a null file and return.
void Logger::closeToCrashLog() {
    if (!file) return;
    file->flush();
    delete file;
    file = nullptr;
    copyFile(logPath, getCrashLogPath());
}

std::wstring Logger::getCrashLogPath() { return getUserDataFolder() + L"crash." OQA_PRODUCT_ID L".log"; }

std::wstring oqaWide(const char* text) { return utf8ToWide(text); }

void oqaLog(const wchar_t* format, ...) {
    if (!OQA || !OQA->pLogger) return;
    va_list args;
    va_start(args, format);
    OQA->pLogger->printfV(format, args);
    va_end(args);
}

void oqaLogFn(const wchar_t* function, const wchar_t* format, ...) {
    if (!OQA || !OQA->pLogger) return;
    va_list args;
    va_start(args, format);
    std::wstring message = formatStringV(format, args);
    va_end(args);
    // The finished message goes in as an argument, so a percent sign in it is not read as a format
    // again.
    OQA->pLogger->printf(L"%s(): %s", function, message.c_str());
}
