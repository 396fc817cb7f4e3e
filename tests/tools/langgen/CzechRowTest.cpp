// The Czech row file against English and its profile: the file as it is
// keeps every rule, and each one-line change in a copy of data/lang/ stops
// langgen at that line, naming the file, the line and the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"
#include "tools/langgen/CatalogueSource.h"

using namespace langgen;

// Works on the checked row itself, not on generated output: checkLanguageRow hands back the
// entries together with its findings as text, so a broken rule shows in the failure message.
// Several of the texts picked here are the ones that the change list below breaks.
TEST(CzechRow, TheRowFileKeepsEveryRule) {
    const CheckedRow checked = checkLanguageRow("cs");
    EXPECT_EQ(checked.findings, "");
    const RowFile& czech = checked.row;
    // Fatal on a mismatch, because the lines below index without a bounds check; ids count from 0,
    // so 1645 entries make 1644 the last valid one.
    ASSERT_EQ(czech.entries.size(), 1645u);
    EXPECT_EQ(czech.entries[561].text, U"Restartuj hru a vyber sv\u016Fj nov\u00FD jazyk.");
    // Two spaces part the icon code from its word, after the icon here and before it in 452.
    EXPECT_EQ(czech.entries[451].text, U"\x09  Zp\u011Bt");
    EXPECT_EQ(czech.entries[452].text, U"Dal\u0161\u00ED  \x0A");
    EXPECT_EQ(czech.entries[838].text, U"Za sebr\u00E1n\u00ED 90 % minc\u00ED v jedn\u00E9 vln\u011B");
    // These 16 ids must stay empty; 1634 and 1640 in the change list fall in this range.
    for (int id = 1629; id <= 1644; ++id) EXPECT_EQ(czech.entries[id].text, U"") << id;
}

TEST(CzechRowBuild, TheRowFileGenerates) {
    LangSourceCopy copy("cs");
    const LanggenRun run = copy.run();
    // A failed run ends the test here with langgen's own output, before the generated file is
    // read.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    // The call carries the row number, so texts filled into a row other than 6 fail even if they
    // are right.
    EXPECT_NE(tables.find("void fillLanguageCs(Language& language) { fillRow(language, 6, TEXTS_cs); }"),
              std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_cs"), std::string::npos);
}

TEST(CzechRowBuild, OneLineChangesStopTheBuild) {
    const std::vector<RowChange> changes = {
        {"a bar in 561", 561, "Restartuj hru|a vyber sv\xC5\xAFj nov\xC3\xBD jazyk.", "line-breaks"},
        {"1640 holding %s", 1640, "%s", "empty-texts"},
        {"1634 not empty", 1634, "\\u{B} Obnovit", "empty-texts"},
        {"451 with one space after its icon", 451, "\\tZp\xC4\x9Bt", "icons"},
        {"700 with two spaces after its icon", 700, "\\u{10} \\u{20}Let\xC4\x9Bt misi", "icons"},
        {"a straight double quote", 586, "\"Ku\xC5\x99" "ata j\xC3\xADm k sn\xC3\xAD" "dani!\"", "quotation-marks"},
        {"90% without its space in 838", 838, "Za sebr\xC3\xA1n\xC3\xAD 90% minc\xC3\xAD v jedn\xC3\xA9 vln\xC4\x9B",
         "marks"},
        {"DIK_SPACE \"Space\"", 70, "Space", "key-names"},
        {"DIK_Q \"q\"", 29, "q", "key-names"},
        {"an s with acute", 1292, "Zem\xC4\x9B je pokryt\xC3\xA1 pe\xC5\x99\xC3\xADm \xC5\x9B.", "characters"},
        {"a no-break space", 1425, "V\xC3\xBD" "born\xC4\x9B,\\u{A0}hrdino.", "characters"},
        {"a comma as thousands separator", 6, ",", "identity"},
        // The row's own typography and quoted texts.
        {"a closing quote first", 831, "V\xC3\xBDzna\xC4\x8Dn\xC3\xA1 pochvala \xE2\x80\x9C" "Bez pomoci\xE2\x80\x9E",
         "quotation-marks"},
        {"an en dash without its spaces", 1248, "U\xC5\xBE zase\xE2\x80\x93ne...", "dashes"},
        {"a hyphen for a dash", 1248, "U\xC5\xBE zase - ne...", "dashes"},
        {"two full stops", 599, "\xC4\x8C" "ekej pros\xC3\xADm..", "marks"},
        {"a space before '?'", 443, "Jsi si jist\xC3\xBD ?", "marks"},
        {"1438 reworded", 1438, "Kapitola %d", "quoted"},
        {"a translator credited", 866, "Quilvane (\xC4\x8C" "e\xC5\xA1tina)", "quoted"},
        {"852 with \"and\"", 852, "\xC2\xA9 2002-2011 Dorian Kestrelwood and Quilvane Entertainment", "quoted-fragments"},
        {"755 without its percent sign", 755, "Ukazuje zni\xC4\x8D" "en\xC3\xAD ka\xC5\xBE" "d\xC3\xA9 vlny.",
         "percent-signs"},
    };
    expectEachChangeStopsLanggen("cs", changes);
}
