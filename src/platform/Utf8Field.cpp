#include "platform/Utf8Field.h"

#include <cstring>

#include "platform/WideText.h"

void toUtf8Field(void* field, int size, const std::wstring& text) {
    if (!field || size <= 0) return;
    const size_t room = static_cast<size_t>(size) - 1;
    // Every character takes at least one byte, so no more than `room` of them
    // can fit; then the last one goes until the bytes fit.
    std::wstring kept = text.substr(0, room);
    std::string bytes = wideToUtf8(kept);
    while (bytes.size() > room) {
        kept.pop_back();
        bytes = wideToUtf8(kept);
    }
    memcpy(field, bytes.data(), bytes.size());
    static_cast<char*>(field)[bytes.size()] = 0;
}

void toUtf8Field16(void* field, const std::wstring& text) { toUtf8Field(field, 16, text); }

void toUtf8Field32(void* field, const std::wstring& text) { toUtf8Field(field, 32, text); }

void toUtf8Field256(void* field, const std::wstring& text) { toUtf8Field(field, 256, text); }

std::wstring utf8CStringToWide(const char* text) {
    if (!text) return std::wstring();
    return utf8ToWide(text, strlen(text));
}

std::wstring utf8CStringToWide(const void* field, size_t size) {
    if (!field) return std::wstring();
    const char* bytes = static_cast<const char*>(field);
    const void* end = memchr(bytes, 0, size);
    return utf8ToWide(bytes, end ? static_cast<const char*>(end) - bytes : size);
}
