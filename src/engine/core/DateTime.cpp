/*
 * Reads the clock in whole seconds and formats such a count as UTC text; 0 becomes 1970-01-01
 * 00.00.00.
 */
#include "engine/core/DateTime.h"

#include <ctime>
#include <cwchar>

void getCurrentTime(int64_t* out) { *out = static_cast<int64_t>(time(nullptr)); }

std::wstring formatDateTime(int64_t time) {
    const time_t seconds = static_cast<time_t>(time);
    struct tm broken {};
    if (!gmtime_r(&seconds, &broken)) return std::wstring();
    wchar_t buffer[256];
    size_t length = wcsftime(buffer, 256, L"%Y-%m-%d %H.%M.%S", &broken);
    return std::wstring(buffer, length);
}
