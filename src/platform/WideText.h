#pragma once
// Wide text helpers: all text inside the program is wide (32-bit characters);
// UTF-8 is used only at the boundaries.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

class ByteBuffer;

// printf-style formatting on wide text; "%s" takes a wide text. A result that
// does not fit 65,535 characters, or a formatting error, gives "<XXX>".
std::wstring formatString(const wchar_t* format, ...);
void formatInto(std::wstring& target, const wchar_t* format, ...);
std::wstring formatStringV(const wchar_t* format, va_list args);

// In place; `from` must not be empty. Inserted text is never searched again.
void replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to);
void toLowerCase(std::wstring& text);
void toUpperCase(std::wstring& text);
// The text without the control characters U+0000 to U+001F.
std::wstring removeControlCharacters(const std::wstring& text);
// Removes " \t\r\n" at both ends.
void trimString(std::wstring& text);
// The part after the last '\' or '/'.
std::wstring getFileName(const std::wstring& path);
// Fields between separators; a closing separator adds no empty field; at LF a
// CR before it is dropped.
std::vector<std::wstring> splitString(const std::wstring& text, wchar_t separator);

int parseInt(const std::wstring& text);
long long parseInt64(const std::wstring& text);
double parseDouble(const std::wstring& text);

std::wstring utf8ToWide(const char* bytes, size_t length);
std::wstring utf8ToWide(const std::string& bytes);
std::string wideToUtf8(const std::wstring& text);

enum TextMark { TEXTMARK_NONE = 0, TEXTMARK_UTF8 = 1, TEXTMARK_UTF16LE = 2 };
TextMark findTextMark(const ByteBuffer& buffer);
// Bytes to text by their leading mark: EF BB BF (UTF-8), FF FE (UTF-16LE) or none (UTF-8).
std::wstring decodeText(const ByteBuffer& buffer);
