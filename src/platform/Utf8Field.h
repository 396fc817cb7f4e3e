#pragma once
// Wide text in fixed-size, zero-terminated UTF-8 fields of binary records.
#include <cstddef>
#include <string>

// Writes the text's UTF-8 form and a terminating 0 at the start of a field of
// `size` bytes; whole characters are dropped from the end until it fits. The
// bytes after the terminator are left as they were. Nothing for size <= 0.
void toUtf8Field(void* field, int size, const std::wstring& text);
void toUtf8Field16(void* field, const std::wstring& text);
void toUtf8Field32(void* field, const std::wstring& text);
void toUtf8Field256(void* field, const std::wstring& text);

// The text of the bytes up to the terminator.
std::wstring utf8CStringToWide(const char* text);
// The same for a field read from outside: never past its `size` bytes, a
// field without terminator being taken whole.
std::wstring utf8CStringToWide(const void* field, size_t size);
