/*
 * Formats, edits, splits and parses wide text, and converts it from and to bytes. formatString and
 * formatInto both go through formatStringV, which gives a marker text instead of failing.
 * decodeText asks findTextMark for the encoding, skips the mark and picks the decoder. The UTF-8
 * pair handles sequences of up to three bytes, so characters above U+FFFF, which only the UTF-16
 * decoder yields, become U+FFFD when written by wideToUtf8.
 */
#include "platform/WideText.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "platform/ByteBuffer.h"

namespace {
constexpr int kFormatBufferSize = 65536;
constexpr wchar_t kReplacementCharacter = 0xFFFD;
}  // namespace

std::wstring formatStringV(const wchar_t* format, va_list args) {
    if (!format) return L"<XXX>";
    // "%s" takes a wide text everywhere in the program.
    std::wstring wideFormat(format);
    // The standard wide printf reads "%s" as narrow text. An existing "%ls" does not contain "%s"
    // and stays as it is.
    replaceAll(wideFormat, L"%s", L"%ls");

    // With 32-bit characters this takes 256 KiB of the calling thread's stack.
    wchar_t buffer[kFormatBufferSize];
    va_list copy;
    // Formatting uses up the list it reads; the copy leaves the caller's args for the caller to
    // end.
    va_copy(copy, args);
    int written = vswprintf(buffer, kFormatBufferSize, wideFormat.c_str(), copy);
    va_end(copy);
    // vswprintf reports a result that does not fit as a negative count, not as the length needed,
    // so the buffer cannot be sized by a second try from it.
    if (written < 0 || written >= kFormatBufferSize) return L"<XXX>";
    return std::wstring(buffer, static_cast<size_t>(written));
}

std::wstring formatString(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring result = formatStringV(format, args);
    va_end(args);
    return result;
}

void formatInto(std::wstring& target, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    // The result is complete before target changes, so target's own text may be among the
    // arguments.
    target = formatStringV(format, args);
    va_end(args);
}

void replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    if (from.empty()) return;
    size_t position = 0;
    while ((position = text.find(from, position)) != std::wstring::npos) {
        text.replace(position, from.size(), to);
        // Going on after the inserted text keeps a replacement that contains `from`, such as "a"
        // by "aa", from looping forever.
        position += to.size();
    }
}

void toLowerCase(std::wstring& text) {
    // The mapping follows the C locale in force and goes character by character, so the length
    // never changes.
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(static_cast<wint_t>(c)));
}

void toUpperCase(std::wstring& text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towupper(static_cast<wint_t>(c)));
}

std::wstring removeControlCharacters(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    // The unsigned cast makes negative values large, so they are kept.
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) > 0x1F) out.push_back(c);
    return out;
}

void trimString(std::wstring& text) {
    static const wchar_t* const blanks = L" \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(blanks);
    // At least one non-blank exists here, so last >= first: " a b " has first 1 and last 3, giving
    // the three characters "a b".
    text = text.substr(first, last - first + 1);
}

std::wstring getFileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return path;
    // A path ending in a slash gives an empty name.
    return path.substr(slash + 1);
}

std::vector<std::wstring> splitString(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        std::wstring field = text.substr(start, i - start);
        if (separator == L'\n' && !field.empty() && field.back() == L'\r') field.pop_back();
        fields.push_back(std::move(field));
        start = i + 1;
    }
    // "a,,b," gives "a", "" and "b"; empty text gives no fields. A last line without its LF is
    // added whole, so a CR at its end stays.
    if (start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

int parseInt(const std::wstring& text) {
    int value = 0;
    // Leading blanks are skipped and reading stops at the first character that does not fit:
    // "12abc" gives 12, while "abc" and empty text give 0.
    if (swscanf(text.c_str(), L"%d", &value) != 1) return 0;
    return value;
}

long long parseInt64(const std::wstring& text) {
    long long value = 0;
    if (swscanf(text.c_str(), L"%lld", &value) != 1) return 0;
    return value;
}

double parseDouble(const std::wstring& text) {
    double value = 0.0;
    if (swscanf(text.c_str(), L"%lf", &value) != 1) return 0.0;
    return value;
}

std::wstring utf8ToWide(const char* bytes, size_t length) {
    std::wstring text;
    if (!bytes) return text;
    text.reserve(length);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        // The lead byte alone decides the length: E2 82 AC is 2 << 12 | 2 << 6 | 2C, U+20AC. A
        // four-byte sequence such as F0 9F 98 80 comes out as four U+FFFD, one for each byte. NUL
        // bytes do not end the text; only length does.
        unsigned lead = in[i];
        if (lead < 0x80) {
            text.push_back(static_cast<wchar_t>(lead));
            i += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            if (length - i < 2) break;  // cut short by the end: drop it
            text.push_back(static_cast<wchar_t>((lead & 0x1F) << 6 | (in[i + 1] & 0x3F)));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            if (length - i < 3) break;
            text.push_back(
                static_cast<wchar_t>((lead & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F)));
            i += 3;
        } else {
            // A stray continuation byte or a lead byte of four bytes or more:
            // one U+FFFD for this byte, then go on with the next byte.
            text.push_back(kReplacementCharacter);
            i += 1;
        }
    }
    return text;
}

std::wstring utf8ToWide(const std::string& bytes) { return utf8ToWide(bytes.data(), bytes.size()); }

std::string wideToUtf8(const std::wstring& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t character : text) {
        uint32_t c = static_cast<uint32_t>(character);
        // Negative values wrap to above U+FFFF: both are written as U+FFFD.
        if (c > 0xFFFF) c = kReplacementCharacter;
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte carries the top bits and each further byte six more: U+00E9 becomes C3
            // A9.
            bytes.push_back(static_cast<char>(0xC0 | c >> 6));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xE0 | c >> 12));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

TextMark findTextMark(const ByteBuffer& buffer) {
    const uint8_t* d = buffer.data;
    if (!d) return TEXTMARK_NONE;
    // The length is tested before the bytes, so a shorter buffer is never read past its end.
    if (buffer.length >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) return TEXTMARK_UTF8;
    if (buffer.length >= 2 && d[0] == 0xFF && d[1] == 0xFE) return TEXTMARK_UTF16LE;
    return TEXTMARK_NONE;
}

namespace {
// UTF-16 little-endian up to the first NUL; an odd last byte is ignored.
// Surrogate pairs are joined; a lone surrogate becomes U+FFFD.
std::wstring decodeUtf16Le(const uint8_t* bytes, size_t length) {
    std::wstring text;
    text.reserve(length / 2);
    size_t i = 0;
    while (i + 1 < length) {
        uint32_t unit = bytes[i] | bytes[i + 1] << 8;
        i += 2;
        if (unit == 0) break;
        // i already stands after this unit, so the bound asks whether a whole second unit follows.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
            uint32_t low = bytes[i] | bytes[i + 1] << 8;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 (hexadecimal).
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        // The unit after a lone high surrogate has not been consumed; the next round decodes it on
        // its own.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = kReplacementCharacter;
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}
}  // namespace

std::wstring decodeText(const ByteBuffer& buffer) {
    if (!buffer.data || buffer.length <= 0) return std::wstring();
    const char* bytes = reinterpret_cast<const char*>(buffer.data);
    size_t length = static_cast<size_t>(buffer.length);
    switch (findTextMark(buffer)) {
        case TEXTMARK_UTF8:
            // findTextMark reports a mark only when all its bytes are there, so these subtractions
            // cannot wrap; a buffer holding just the mark gives empty text.
            return utf8ToWide(bytes + 3, length - 3);
        case TEXTMARK_UTF16LE:
            return decodeUtf16Le(buffer.data + 2, length - 2);
        case TEXTMARK_NONE:
            break;
    }
    return utf8ToWide(bytes, length);
}
