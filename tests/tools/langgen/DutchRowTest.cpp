// The Dutch row file through langgen: as it is, it generates row 9; each
// one-line change that breaks a rule of its profile stops the build at the
// line, naming the rule, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"

TEST(DutchRowBuild, TheRowGeneratesRowNine) {
    LangSourceCopy copy("nl");
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageNl(Language& language) { fillRow(language, 9, TEXTS_nl); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Spatiebalk\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Quilvane (Nederlands)\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_nl"), std::string::npos);
}

// Each one-line change stops langgen: status 1, nl.txt, the line and the rule
// named, nothing written.
TEST(DutchRowBuild, OneLineChangesStopTheBuild) {
    const std::vector<RowChange> changes = {
        {"\"Q\" at DIK_Q", 29, "Q", "key-names"},
        {"\"M\" at DIK_SEMICOLON", 52, "M", "key-names"},
        {"\"Space\" at DIK_SPACE", 70, "Space", "key-names"},
        {"an i with diaeresis", 1277, "Het was een pingu\xC3\xAFn.", "characters"},
        {"a micro sign outside its key", 1329, "Misschien is het gewoon een \xC2\xB5-walvis.", "characters"},
        {"452 with the icon first", 452, "\\n Volgende", "icons"},
        {"451 with two spaces after its icon", 451, "\\t\\u{20} Terug", "icons"},
        {"1438 without \"%d\"", 1438, "Hoofdstuk", "conversions"},
        {"7 \".\"", 7, ".", "identity"},
        {"866 in English", 866, "Quilvane (Dutch)", "quoted"},
        {"755 without '%'", 755, "Toont procent schade per golf.", "percent-signs"},
        {"a space before '!' in 470", 470, "Hallo, %s !", "marks"},
        {"a quote without its pair", 586, "\"Ik eet kippen als ontbijt!", "quotation-marks"},
        {"1559 beginning \"Hint:\"", 1559, "Hint: tik op de vuurknop voor losse schoten,|of houd hem ingedrukt voor doorlopend vuur.", "tips"},
        {"1561 with a bar", 1561, "Tip: voorkom dat je wapens oververhit raken|met de hittemeter linksboven.", "line-breaks"},
    };
    expectEachChangeStopsLanggen("nl", changes);
}
