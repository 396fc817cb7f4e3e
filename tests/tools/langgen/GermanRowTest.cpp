// The German row file against English and its profile: the file as it is
// keeps every rule, and each one-line change in a copy of data/lang/ stops
// langgen at that line, naming the file, the line and the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"
#include "tools/langgen/CatalogueSource.h"

using namespace langgen;

// Entries 12 and 1134 are checked by value here and spoilt in the change list below: one is
// emptied, the other loses its capitals.
TEST(GermanRow, TheRowFileKeepsEveryRule) {
    const CheckedRow checked = checkLanguageRow("de");
    EXPECT_EQ(checked.findings, "");
    const RowFile& german = checked.row;
    // Must hold before the indexing below, since operator[] on a missing entry is undefined; 1134
    // needs at least 1135 entries.
    ASSERT_EQ(german.entries.size(), 1645u);
    EXPECT_EQ(german.entries[12].text, U"NICHTS");
    EXPECT_EQ(german.entries[1134].text, U"\u00DCBERHITZUNG!");
}

TEST(GermanRowBuild, TheRowFileGenerates) {
    LangSourceCopy copy("de");
    const LanggenRun run = copy.run();
    // Stops before the read below, which needs the file that a successful run writes.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageDe(Language& language) { fillRow(language, 2, TEXTS_de); }"),
              std::string::npos);
    // Here npos is the wanted result: the output must hold no IDENTITY_de at all.
    EXPECT_EQ(tables.find("IDENTITY_de"), std::string::npos);
}

TEST(GermanRowBuild, OneLineChangesStopTheBuild) {
    // Rule names and directions belong to the German profile, so entries can't be copied from
    // another language's list. German rejects an added '%' in 755, where Czech rejects a missing
    // one; German rejects the space in "+20 %", where Czech needs it in "90 %". The medal name in
    // 824 counts 47 characters but takes 49 bytes, as its sharp s and u with umlaut are two bytes
    // each.
    const std::vector<RowChange> changes = {
        {"a bar in 1326", 1326, "Ist es. Meistens.|Versuch, nirgends anzusto\xC3\x9F" "en.", "line-breaks"},
        {"12 empty", 12, "", "empty-texts"},
        {"684 reworded", 684, "Versuch %d: Keine Antwort.", "quoted"},
        {"612 without its final space", 612, "F\xC3\xBCr das beste Netzwerkerlebnis", "spaces"},
        {"a space before '!' in 470", 470, "Hallo %s !", "mark-spacing"},
        {"a '%' in 755", 755, "Zeigt den Schaden jeder Welle in %.", "percent-signs"},
        {"\"Y\" at DIK_Y", 34, "Y", "key-names"},
        {"1134 in small letters", 1134, "\xC3\x9C" "berhitzung!", "capitals"},
        {"a c with cedilla in 500", 500, "V-Syn\xC3\xA7", "characters"},
        {"a 47-character medal name", 824, "Gro\xC3\x9F" "er Ehrenorden der totalen H\xC3\xBC" "hnervernichtung",
         "ceilings"},
        {"a guillemet", 1566, "Tipp: Sammle Schl\xC3\xBCssel f\xC3\xBCr \xC2\xAB" "Freischaltbares\xC2\xBB.", "characters"},
        {"a space before a percent sign", 781, "Seltene Lackierung. Schaden +20 %.", "mark-spacing"},
        {"a lone straight quote", 761, "Erlaubt das Plasmagewehr aus \"Beak of the Storm.", "quotes-and-ellipses"},
        {"two full stops", 599, "Bitte warten..", "quotes-and-ellipses"},
        {"a small letter where English has a capital", 443, "bist du sicher?", "small-starts"},
    };
    // The code picks the row file to change, so it must match the language whose ids and texts the
    // list holds.
    expectEachChangeStopsLanggen("de", changes);
}
