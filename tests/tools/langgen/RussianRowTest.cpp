// The Russian row file against English and its profile: the file as it is
// keeps every rule, and each one-line change in a copy of data/lang/ stops
// langgen at that line, naming the file, the line and the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"
#include "tools/langgen/CatalogueSource.h"

using namespace langgen;

TEST(RussianRow, TheRowFileKeepsEveryRule) {
    const CheckedRow checked = checkLanguageRow("ru");
    // An expectation, not an assertion, so a broken rule prints its findings and the entries below
    // are still checked.
    EXPECT_EQ(checked.findings, "");
    const RowFile& russian = checked.row;
    // Entries are indexed by text ID, so 1645 of them cover IDs 0 to 1644. A wrong count must end
    // the test here, before the fixed indexes below are read.
    ASSERT_EQ(russian.entries.size(), 1645u);
    EXPECT_EQ(russian.entries[70].text, U"\u041F\u0440\u043E\u0431\u0435\u043B");
    EXPECT_EQ(russian.entries[97].text, U"< > |");
    EXPECT_EQ(russian.entries[866].text, U"Quilvane (\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A)");
}

TEST(RussianRowBuild, TheRowFileGenerates) {
    LangSourceCopy copy("ru");
    const LanggenRun run = copy.run();
    // The generated source is read only after a run with status 0; otherwise the test ends here
    // with langgen's own output.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    // The whole definition is matched, so another number passed to fillRow, or another table name,
    // fails here too.
    EXPECT_NE(tables.find("void fillLanguageRu(Language& language) { fillRow(language, 7, TEXTS_ru); }"),
              std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_ru"), std::string::npos);
}

TEST(RussianRowBuild, OneLineChangesStopTheBuild) {
    // Each change gives a label, the text ID, the replacement text and the rule expected to reject
    // it. For example, 97 is "< > |" in the row, and "< >" must fail line-breaks. A doubled
    // backslash reaches the file as a written escape, not as a tab or newline.
    const std::vector<RowChange> changes = {
        {"a small yo", 1432, "\xD0\x93\xD0\xB4\xD0\xB5-\xD1\x82\xD0\xBE \xD1\x91\xD0\xB6", "characters"},
        {"a capital Shcha", 1137, "\xD0\xA9\xD0\xB8\xD1\x82", "characters"},
        {"a guillemet", 1566, "\xC2\xAB" "OK", "characters"},
        {"97 without its bar", 97, "< >", "line-breaks"},
        {"a bar in 98", 98, "F11|", "line-breaks"},
        {"451 with two spaces after its icon", 451, "\\t \\u{20}\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4", "icons"},
        {"3 \"1252\"", 3, "1252", "identity"},
        {"452 with its icon first", 452, "\\n \xD0\x94\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xB5", "icons"},
        {"DIK_SPACE \"Space\"", 70, "Space", "key-names"},
        {"470 without its %s", 470, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!", "conversions"},
        {"a space before '!' in 470", 470, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, %s !",
         "space-before-marks"},
    };
    expectEachChangeStopsLanggen("ru", changes);
}
