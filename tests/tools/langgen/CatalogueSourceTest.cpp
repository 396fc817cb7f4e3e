// Reading the catalogue's source files: the line forms and the text escapes.
#include "tools/langgen/CatalogueSource.h"

#include <gtest/gtest.h>

using namespace langgen;

// Texts that decodeText must accept, with the code points it must give back. The compiler resolves
// its own escapes first, so "\\n" reaches the decoder as a backslash and an n, while "\xC2\xA9"
// reaches it as two raw UTF-8 bytes that become the single U+00A9.
TEST(CatalogueSource, TextEscapes) {
    struct Case {
        const char* raw;
        std::u32string text;
    };
    const Case cases[] = {
        {"", U""},
        {"Esc", U"Esc"},
        {"a\\\\b", U"a\\b"},
        {"one\\ntwo\\tthree", U"one\ntwo\tthree"},
        {"\\u{5}", U"\x05"},
        {"\\u{1E}{ffff00}Go\\u{1e}{000001}", U"\x1E{ffff00}Go\x1E{000001}"},
        {"\\u{10FFFF}", U"\U0010FFFF"},
        {"\\u{0}", std::u32string(1, U'\0')},
        {"Cote d'Ivoire", U"Cote d'Ivoire"},
        {"\xC2\xA9 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", U"\u00A9 caf\u00E9 \u20AC \U0001F600"},
        {"100%", U"100%"},
    };
    for (const Case& c : cases) {
        std::u32string text;
        std::string reason;
        EXPECT_TRUE(decodeText(c.raw, text, reason)) << c.raw << ": " << reason;
        EXPECT_EQ(text, c.text) << c.raw;
    }
}

TEST(CatalogueSource, MalformedTexts) {
    const char* cases[] = {
        "end\\",                // a lone backslash at the end
        "\\x41",                // an escape that does not exist
        "\\u41",                // \u without braces
        "\\u{}",                // no digits
        "\\u{1234567}",         // seven digits
        "\\u{110000}",          // beyond Unicode
        "\\u{D800}",            // a surrogate
        "\\u{41",               // no closing brace
        "bell\x07",             // a raw control character
        "\xC3",                 // a cut UTF-8 sequence
        "\xC0\x80",             // an overlong one
        "\xED\xA0\x80",         // an encoded surrogate
        "\xFF",                 // no UTF-8 at all
    };
    for (const char* raw : cases) {
        std::u32string text;
        std::string reason;
        EXPECT_FALSE(decodeText(raw, text, reason)) << raw;
        // A reason only has to be given here; RowFileLines pins the wording for a raw control
        // character and an unknown escape.
        EXPECT_FALSE(reason.empty()) << raw;
    }
}

TEST(CatalogueSource, IdTableLines) {
    IdTable table;
    std::vector<SourceError> errors;
    const std::string good = "# comment\n0\tNULL\n\n1\tLANGUAGENAME\r\n2\tlower_case_is_the_validators\n";
    ASSERT_TRUE(parseIdTable("ids.tsv", good, table, errors));
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[1].id, 1);
    EXPECT_EQ(table.entries[1].name, "LANGUAGENAME");
    EXPECT_EQ(table.entries[1].line, 4);
    EXPECT_EQ(table.entries[2].name, "lower_case_is_the_validators");

    struct Case {
        const char* content;
        const char* error;
    };
    // One tab parts the two columns, so a space, an empty ID or a third column breaks the line
    // form. An ID too large for 32 bits is refused as malformed instead of wrapping round to
    // another number.
    const Case cases[] = {
        {"0 NULL\n", "ids.tsv:1: malformed line: expected <ID><TAB><NAME>"},
        {"0\tNULL\n\tNAME\n", "ids.tsv:2: malformed line: expected <ID><TAB><NAME>"},
        {"0\tNULL\tEXTRA\n", "ids.tsv:1: malformed line: expected <ID><TAB><NAME>"},
        {"#\n-1\tNULL\n", "ids.tsv:2: malformed ID '-1': expected a decimal number"},
        {"x\tNULL\n", "ids.tsv:1: malformed ID 'x': expected a decimal number"},
        {"99999999999\tNULL\n", "ids.tsv:1: malformed ID '99999999999': expected a decimal number"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(parseIdTable("ids.tsv", c.content, table, errors)) << c.content;
        ASSERT_EQ(errors.size(), 1u) << c.content;
        EXPECT_EQ(errors[0].toString(), c.error);
    }
}

TEST(CatalogueSource, RowFileLines) {
    RowFile row;
    std::vector<SourceError> errors;
    ASSERT_TRUE(parseRowFile("en.txt", "# row 0\nNULL\t\nLANGUAGENAME\tEnglish\nDIK_UP\t\\u{5}\n", row, errors));
    ASSERT_EQ(row.entries.size(), 3u);
    EXPECT_EQ(row.entries[0].text, U"");
    EXPECT_EQ(row.entries[1].text, U"English");
    EXPECT_EQ(row.entries[2].text, U"\x05");
    EXPECT_EQ(row.entries[2].line, 4);

    struct Case {
        const char* content;
        const char* error;
    };
    // A row line is split at its first tab, unlike an ID line: in the third case the second tab
    // belongs to the text and is refused there as character 9. NULL without a tab is malformed,
    // whereas NULL with a tab and nothing after it is an empty text.
    const Case cases[] = {
        {"NULL\n", "en.txt:1: malformed line: expected <NAME><TAB><text>"},
        {"NULL\t\n\ttext\n", "en.txt:2: malformed line: expected <NAME><TAB><text>"},
        {"A\tone\ttwo\n", "en.txt:1: malformed text of A: raw control character 9 (write it as \\u{X})"},
        {"A\t\\q\n", "en.txt:1: malformed text of A: unknown escape \\q"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(parseRowFile("en.txt", c.content, row, errors)) << c.content;
        ASSERT_EQ(errors.size(), 1u) << c.content;
        EXPECT_EQ(errors[0].toString(), c.error);
    }
}
