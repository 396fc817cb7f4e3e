#pragma once
// Calendar time: signed seconds since 1970-01-01 00:00 UTC.
#include <cstdint>
#include <string>

// Stores the current calendar time.
void getCurrentTime(int64_t* out);
// "%Y-%m-%d %H.%M.%S" in UTC; empty when the time cannot be broken down.
std::wstring formatDateTime(int64_t time);
