/*
 * Checks the conversion between wide text and zero-terminated UTF-8 in fields of 16, 32 and 256
 * bytes. The writing test fills a larger buffer with a known byte, converts into its start, and
 * uses the helper written() to see where the text ended and what lies behind it. The reading test
 * goes the other way, from fields with and without a terminator, and ends with a round trip
 * through one field.
 */
#include "platform/Utf8Field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The field's bytes up to and including the terminator, and the first byte after it.
struct Written {
    std::string text;
    // Stays -1 when there is no terminator or when the terminator is the last byte of the array.
    int next = -1;
};

template <size_t N>
Written written(const unsigned char (&field)[N]) {
    Written w;
    const void* end = memchr(field, 0, N);
    // Without a terminator the text stays empty, which the "empty" case would accept; the -1 left
    // in next is what makes that case fail.
    if (!end) return w;
    const size_t length = static_cast<const unsigned char*>(end) - field;
    w.text.assign(reinterpret_cast<const char*>(field), length);
    if (length + 1 < N) w.next = field[length + 1];
    return w;
}

}  // namespace

TEST(Utf8Field, DropsWholeCharactersUntilTheTerminatorFits) {
    // "é" is 2 bytes, "€" 3, a character above U+FFFF is written as U+FFFD (3).
    struct Case {
        const char* name;
        int size;
        std::wstring text;
        std::string expected;
    };
    // A character that does not fit whole is left out: in 16 bytes, 14 letters and "é" would need
    // 14 + 2 + 1 = 17, so only the letters remain, while 13 letters and "é" need exactly 16. In
    // the long case 127 characters of 2 bytes take 254 and the terminator makes 255; one more
    // would need 257.
    const Case cases[] = {
        {"product id", 32, L"QV5demo", "QV5demo"},
        {"version", 16, L"5.05", "5.05"},
        {"empty", 16, L"", ""},
        {"exactly 15", 16, L"123456789012345", "123456789012345"},
        {"16 in 16", 16, L"1234567890123456", "123456789012345"},
        {"two-byte at the edge", 16, L"12345678901234\u00e9", "12345678901234"},
        {"two-byte fits", 16, L"1234567890123\u00e9", "1234567890123\xC3\xA9"},
        {"three-byte at the edge", 32, std::wstring(29, L'a') + L"\u20ac", std::string(29, 'a')},
        {"three-byte fits", 32, std::wstring(28, L'a') + L"\u20ac", std::string(28, 'a') + "\xE2\x82\xAC"},
        {"outside the BMP", 16, L"ab\U0001F600", "ab\xEF\xBF\xBD"},
        {"long", 256, std::wstring(300, L'\u00df'), [] {
             std::string s;
             for (int i = 0; i < 127; ++i) s += "\xC3\x9F";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        unsigned char field[256];
        // The filler is neither zero nor a byte of an expected text, so an untouched byte can be
        // told from a written one.
        memset(field, 0xAA, sizeof field);
        switch (c.size) {
            case 16: toUtf8Field16(field, c.text); break;
            case 32: toUtf8Field32(field, c.text); break;
            default: toUtf8Field256(field, c.text); break;
        }
        const Written w = written(field);
        EXPECT_EQ(w.text, c.expected) << c.name;
        EXPECT_LT(w.text.size(), size_t(c.size)) << c.name;
        // Bytes after the terminator are left as they were.
        if (w.text.size() + 1 < sizeof field) {
            EXPECT_EQ(w.next, 0xAA) << c.name;
        }
        // Nothing past the field.
        for (size_t i = c.size; i < sizeof field; ++i) ASSERT_EQ(field[i], 0xAA) << c.name << " byte " << i;
    }
}

TEST(Utf8Field, ReadsUpToTheTerminatorAndNeverPastTheField) {
    EXPECT_EQ(utf8CStringToWide("QV5demo"), L"QV5demo");
    EXPECT_EQ(utf8CStringToWide(static_cast<const char*>(nullptr)), L"");
    struct Case {
        const char* name;
        std::string field;
        std::wstring expected;
    };
    // Fields with a zero byte inside are built with an explicit length, since a plain literal
    // would end at that byte and lose the junk behind it.
    const Case cases[] = {
        {"terminated", std::string("5.05\0junk", 9), L"5.05"},
        {"multi-byte", std::string("\xC3\xA9t\xC3\xA9\0", 6), L"\u00e9t\u00e9"},
        {"no terminator", "abcd", L"abcd"},
        {"cut sequence", "ab\xE2\x82", L"ab"},
        {"empty", std::string("\0abc", 4), L""},
    };
    for (const Case& c : cases) {
        // Copied into an exact-size heap block, so a read past it is caught.
        std::unique_ptr<char[]> field(new char[c.field.size()]);
        memcpy(field.get(), c.field.data(), c.field.size());
        EXPECT_EQ(utf8CStringToWide(field.get(), c.field.size()), c.expected) << c.name;
    }

    // Written and read back.
    unsigned char field[32];
    // Takes 11 bytes and the terminator, so nothing is dropped and the text must come back equal.
    toUtf8Field32(field, L"Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(utf8CStringToWide(field, sizeof field), L"Gr\u00fc\u00dfe \u20ac");
}
