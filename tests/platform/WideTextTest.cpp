/*
 * Pins down the wide-text helpers: formatting, replacing, case, trimming, file names, splitting,
 * number parsing and the conversions to and from UTF-8 and marked text. Nearly all of it is tables
 * of input and expected output, run by one loop for each table, with a name or the input text
 * printed when a row fails. Several rows fix unusual results, such as overlong UTF-8 being
 * decoded, so a change to a helper that looks like a harmless tidy-up can fail here.
 */
#include "platform/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteBuffer.h"

TEST(WideText, FormatStringTakesWideTextForPercentS) {
    EXPECT_EQ(formatString(L"%s has %d", L"x", 3), L"x has 3");
    EXPECT_EQ(formatString(L"[%s|%s]", L"\u00e9t\u00e9", L""), L"[\u00e9t\u00e9|]");
    // Width and precision work as in printf: %05.2f pads 3.14 with a zero to five characters, and
    // %lld carries a value that does not fit in 32 bits.
    EXPECT_EQ(formatString(L"%05.2f %x %lld", 3.14159, 255u, -1234567890123LL), L"03.14 ff -1234567890123");
    // The rewrite also changes "%%s", which then prints "%ls".
    EXPECT_EQ(formatString(L"100%%s"), L"100%ls");
    std::wstring target = L"old";
    // The old content of the target is replaced, not extended.
    formatInto(target, L"%d-%s", 7, L"y");
    EXPECT_EQ(target, L"7-y");
}

// A result that is too long is not cut off: the whole text becomes the placeholder. The limit lies
// between 65,535 characters, which still come back complete, and 65,536.
TEST(WideText, FormatStringTooLongGivesPlaceholder) {
    std::wstring big(70000, L'a');
    EXPECT_EQ(formatString(L"%s", big.c_str()), L"<XXX>");
    // The largest result that fits: 65,535 characters.
    std::wstring fits(65535, L'b');
    EXPECT_EQ(formatString(L"%s", fits.c_str()), fits);
    std::wstring oneMore(65536, L'c');
    EXPECT_EQ(formatString(L"%s", oneMore.c_str()), L"<XXX>");
}

TEST(WideText, ReplaceAllNeverSearchesInsertedText) {
    struct Case {
        std::wstring text, from, to, expected;
    };
    // The "aaa" row would not end if the search went on inside the inserted text, since each "aa"
    // holds another match. "xx" to "x" shows the same for a shrinking replacement.
    const Case cases[] = {
        {L"a.b.c", L".", L"::", L"a::b::c"},
        {L"aaa", L"a", L"aa", L"aaaaaa"},
        {L"%s %s", L"%s", L"%ls", L"%ls %ls"},
        {L"abcabc", L"abc", L"", L""},
        {L"none", L"x", L"y", L"none"},
        {L"xx", L"xx", L"x", L"x"},
        {L"", L"a", L"b", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << "text " << wideToUtf8(c.text);
    }
    std::wstring untouched = L"abc";
    // An empty search text would match at every position, so it must leave the text as it is.
    replaceAll(untouched, L"", L"z");
    EXPECT_EQ(untouched, L"abc");
}

TEST(WideText, CaseConversionMapsAsciiAndKeepsTheRest) {
    std::wstring text = L"Mixed Case 09_!";
    toLowerCase(text);
    EXPECT_EQ(text, L"mixed case 09_!");
    // Starts from the lower-case result above, so every letter has to change back while digits,
    // blanks and punctuation stay.
    toUpperCase(text);
    EXPECT_EQ(text, L"MIXED CASE 09_!");
}

TEST(WideText, TrimStringRemovesBlanksTabsAndLineEnds) {
    struct Case {
        std::wstring text, expected;
    };
    // Only the ends are trimmed, and only of the four characters blank, tab, carriage return and
    // line feed. The last row keeps its vertical tabs, which a general white-space test would
    // remove.
    const Case cases[] = {
        {L" \tx y\r\n", L"x y"},
        {L"\r\n", L""},
        {L"", L""},
        {L"inner \t kept", L"inner \t kept"},
        {L"\n\n a\t", L"a"},
        {L"\vv\v", L"\vv\v"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        trimString(text);
        EXPECT_EQ(text, c.expected) << "text " << wideToUtf8(c.text);
    }
}

TEST(WideText, GetFileNameTakesPartAfterLastSlash) {
    struct Case {
        std::wstring path, expected;
    };
    // Both slash kinds separate, and whichever comes last counts: "/a/b\c.txt" gives "c.txt". A
    // path that ends in a slash has an empty file name.
    const Case cases[] = {
        {L"dir\\sub/file.tga", L"file.tga"},
        {L"/a/b\\c.txt", L"c.txt"},
        {L"plain.ini", L"plain.ini"},
        {L"folder/", L""},
        {L"folder\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(getFileName(c.path), c.expected) << "path " << wideToUtf8(c.path);
}

TEST(WideText, SplitStringKeepsInnerEmptyFieldsOnly) {
    struct Case {
        std::wstring text;
        wchar_t separator;
        std::vector<std::wstring> expected;
    };
    // An empty field at the very end is dropped, so "a,,b," gives three fields and "," gives one
    // empty field. With a line feed as separator, a carriage return directly before it goes too:
    // "a\n\r\nb\r" gives "a", "" and "b\r", the last one keeping its return because no line feed
    // follows. With a comma the return is ordinary text.
    const Case cases[] = {
        {L"a\r\nb\r\n", L'\n', {L"a", L"b"}},
        {L"a,,b,", L',', {L"a", L"", L"b"}},
        {L",", L',', {L""}},
        {L"", L',', {}},
        {L"single", L',', {L"single"}},
        {L"a\n\r\nb\r", L'\n', {L"a", L"", L"b\r"}},
        {L"\r\n", L'\n', {L""}},
        {L"a\r,b", L',', {L"a\r", L"b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitString(c.text, c.separator), c.expected) << "text " << wideToUtf8(c.text);
    }
}

TEST(WideText, ParseNumbersReadsFromStartAndGivesZeroOtherwise) {
    struct Case {
        std::wstring text;
        int asInt;
        long long asInt64;
        double asDouble;
    };
    // Leading blanks and tabs are skipped and reading stops at the first character that does not
    // belong to the number. For "1e3" the integer readers stop at the "e" and give 1, while the
    // floating-point reader takes the exponent and gives 1000.
    const Case cases[] = {
        {L"42", 42, 42, 42.0},
        {L"  -17 apples", -17, -17, -17.0},
        {L"\t3.75", 3, 3, 3.75},
        {L"abc", 0, 0, 0.0},
        {L"", 0, 0, 0.0},
        {L"x12", 0, 0, 0.0},
        {L"1e3", 1, 1, 1000.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.asInt) << wideToUtf8(c.text);
        EXPECT_EQ(parseInt64(c.text), c.asInt64) << wideToUtf8(c.text);
        EXPECT_DOUBLE_EQ(parseDouble(c.text), c.asDouble) << wideToUtf8(c.text);
    }
    // Too large for 32 bits, so a reader that passed through int would fail here.
    EXPECT_EQ(parseInt64(L"9000000000"), 9000000000LL);
}

TEST(WideText, Utf8ToWideDecodesAndStopsAtTruncatedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    // Some literals are split, as in "\xAC" "b", because a hexadecimal escape would otherwise
    // swallow the following letter as another digit. In "overlong three" the last byte 0xC1 is not
    // a continuation byte, yet its low six bits are used: 0xC1 & 0x3F is 1.
    const Case cases[] = {
        {"ascii", "Az09", L"Az09"},
        {"two bytes", "\xC3\xA9", L"\u00e9"},
        {"three bytes", "\xE2\x82\xAC", L"\u20ac"},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC" "b", L"a\u00e9\u20acb"},
        {"nul kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        // Overlong forms decode as the arithmetic says.
        {"overlong two", "\xC0\x80", std::wstring(1, L'\0')},
        {"overlong slash", "\xC0\xAF", L"/"},
        {"overlong three", "\xE0\x80\xC1", std::wstring(1, static_cast<wchar_t>(0x01))},
        // A sequence cut short by the end ends the conversion.
        {"cut two", "ab\xC3", L"ab"},
        {"cut three after one", "x\xE2", L"x"},
        {"cut three after two", "x\xE2\x82", L"x"},
        // Stray continuation bytes and four-byte lead bytes each give U+FFFD.
        {"stray continuation", "a\x80" "b", L"a\ufffdb"},
        {"stray first", "\xBF", L"\ufffd"},
        {"four byte lead", "\xF0\x9F\x98\x80", L"\ufffd\ufffd\ufffd\ufffd"},
        {"ff byte", "z\xFF", L"z\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToWide(c.bytes), c.expected) << c.name;

    // Never reads past the given length.
    const char buffer[] = {'\xE2', '\x82', '\xAC'};
    // The third byte lies in memory and would complete the character, so an empty result shows
    // that the length is respected.
    EXPECT_EQ(utf8ToWide(buffer, 2), L"");
    EXPECT_EQ(utf8ToWide(buffer, 3), L"\u20ac");
}

TEST(WideText, WideToUtf8EncodesUpToFfffAndReplacesTheRest) {
    struct Case {
        const char* name;
        std::wstring text;
        std::string expected;
    };
    // The rows sit on the borders between lengths: U+07FF is the last character of two bytes,
    // U+0800 the first of three and U+FFFF the last of three. Values above that, and negative
    // ones, become U+FFFD.
    const Case cases[] = {
        {"ascii", L"Az", "Az"},
        {"two bytes", L"\u00e9\u07ff", "\xC3\xA9\xDF\xBF"},
        {"three bytes", L"\u0800\u20ac\uffff", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {"nul", std::wstring(1, L'\0'), std::string(1, '\0')},
        {"above ffff", std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xEF\xBF\xBD"},
        {"negative", std::wstring(1, static_cast<wchar_t>(-5)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(wideToUtf8(c.text), c.expected) << c.name;

    // Holds only characters up to U+FFFF, since those above are replaced and could not survive the
    // way back.
    std::wstring roundTrip = L"k\u00fcr \u20ac 5";
    EXPECT_EQ(utf8ToWide(wideToUtf8(roundTrip)), roundTrip);
}

TEST(WideText, DecodeTextFollowsLeadingMark) {
    struct Case {
        const char* name;
        std::string bytes;
        TextMark mark;
        std::wstring expected;
    };
    // The mark is not part of the decoded text. In UTF-16 a zero unit ends the text and an odd
    // last byte is ignored, while unmarked bytes are read as UTF-8 and keep their zero bytes. The
    // pair D83D DE00 becomes one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which needs
    // a wchar_t wider than 16 bits. Half a UTF-8 mark counts as no mark and then decodes as a cut
    // sequence, giving nothing.
    const Case cases[] = {
        {"utf8 mark", "\xEF\xBB\xBF" "A", TEXTMARK_UTF8, L"A"},
        {"utf8 mark only", "\xEF\xBB\xBF", TEXTMARK_UTF8, L""},
        {"utf16 mark", std::string("\xFF\xFE" "A\0B\0", 6), TEXTMARK_UTF16LE, L"AB"},
        {"utf16 odd byte", std::string("\xFF\xFE" "A\0B\0C", 7), TEXTMARK_UTF16LE, L"AB"},
        {"utf16 stops at nul", std::string("\xFF\xFE" "A\0\0\0B\0", 8), TEXTMARK_UTF16LE, L"A"},
        {"utf16 wide units", std::string("\xFF\xFE\xAC\x20\xE9\x00", 6), TEXTMARK_UTF16LE, L"\u20ac\u00e9"},
        {"utf16 pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TEXTMARK_UTF16LE,
         std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"utf16 lone surrogate", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), TEXTMARK_UTF16LE, L"\ufffdA"},
        {"no mark", std::string("A\0B", 3), TEXTMARK_NONE, std::wstring(L"A\0B", 3)},
        {"half utf8 mark", "\xEF\xBB", TEXTMARK_NONE, L""},
        {"one ff", "\xFF", TEXTMARK_NONE, L"\ufffd"},
        {"empty", "", TEXTMARK_NONE, L""},
    };
    for (const Case& c : cases) {
        // The size is passed separately because the bytes may contain zeros.
        ByteBuffer buffer(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(findTextMark(buffer), c.mark) << c.name;
        EXPECT_EQ(decodeText(buffer), c.expected) << c.name;
    }
}
