#pragma once
// A pointer as the engine writes it in property text: at least eight
// lower-case hex digits.
#include <cstdint>
#include <string>

#include "platform/WideText.h"

inline std::wstring hexAddress(const void* p) {
    return formatString(L"%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
}
