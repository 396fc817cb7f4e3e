// A translated row against English and its profile: a French row made from
// the English one that keeps every rule, each rule shown failing on a
// one-text change, and langgen stopping the build at the line of a change.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/LangSourceCopy.h"
#include "tools/langgen/CatalogueSource.h"
#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

using namespace langgen;
namespace fs = std::filesystem;

namespace {

// The row files are read from this folder, while the build tests below write only into the folder
// of a LangSourceCopy.
const fs::path ROW_DATA = languageSourceFolder();

// The text as a row file writes it: controls, no-break spaces and edge or
// doubled spaces as escapes.
std::string encodeRowText(const std::u32string& text) {
    // Takes decoded text, one char32_t per character, and gives UTF-8 with escapes. It has to
    // write every text so that the "escapes" rule stays silent, since no case in
    // EachRuleOfTheFrenchProfile expects that rule.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool loneSpace = c == U' ' && i > 0 && i + 1 < text.size() && text[i + 1] != U' ';
        if (c == U'\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || c == 0xA0 || (c == U' ' && !loneSpace)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += toUtf8(std::u32string(1, c));
        }
    }
    return out;
}

// The two inputs that validateRow needs besides the row under test.
struct RowSources {
    IdTable ids;
    RowFile english;
};

const RowSources& rowSources() {
    // Parsed once, on the first call, and shared by all tests that follow. A parse error is
    // therefore reported in whichever test calls this first, not in each one that uses the result.
    static const RowSources s = [] {
        RowSources out;
        std::vector<SourceError> errors;
        parseIdTable("ids.tsv", readLanguageSource(ROW_DATA / "ids.tsv"), out.ids, errors);
        out.english.code = "en";
        parseRowFile("en.txt", readLanguageSource(ROW_DATA / "en.txt"), out.english, errors);
        for (const SourceError& e : errors) ADD_FAILURE() << e.toString();
        return out;
    }();
    return s;
}

// The search goes on after the inserted text, not inside it. Without that, replacing "%" by a
// no-break space and "%" would find its own "%" again and never end. The text to find must not be
// empty, as an empty one matches at every position.
void replaceAllIn(std::u32string& text, const std::u32string& from, const std::u32string& to) {
    for (size_t at = text.find(from); at != std::u32string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A French row that keeps every rule: the English texts with the marks that
// French typography spaces turned into full stops, the row's metadata, empty
// texts, line breaks, colour codes, percent signs, key names and quoted texts
// as its profile has them, and texts cut to the row's hard length ceilings.
RowFile makeFrenchFixture() {
    // The order of the steps matters: general changes to all texts come first, then the cut to the
    // ceilings, then what single IDs need, and the raw forms at the very end. A step moved up may
    // have its result changed by a later one.
    const RowSources& s = rowSources();
    const RowProfile& profile = frenchRowProfile();
    // Starting from a copy keeps the name and line of each English entry, and keeps the index into
    // entries equal to the text ID, which every lookup below relies on.
    RowFile row = s.english;
    row.file = "fr.txt";
    row.code = "fr";
    for (size_t id = 0; id < row.entries.size(); ++id) {
        std::u32string& t = row.entries[id].text;
        // Each mark is swapped for exactly one other character, so no text changes its length
        // here.
        for (char32_t& c : t)
            if (c == U':' || c == U'?' || c == U'!') c = U'.';
            else if (c == U'"') c = U'\'';
        if (profile.percentSigns.count(static_cast<int>(id))) replaceAllIn(t, U"%", U"\u00A0%");
    }
    for (const LengthCeiling& family : profile.ceilings) {
        if (!family.hard) continue;
        // Both ends of a family belong to it, hence the "<=".
        for (int id = family.first; id <= family.last; ++id) {
            std::u32string& t = row.entries[id].text;
            if (family.except.count(id) || longestLine(t) <= family.ceiling) continue;
            // The longest line decides whether to cut, but the cut is made on the whole text,
            // which brings every line within the ceiling. Spaces left at the end go too: with a
            // ceiling of 5, "abcd efg" becomes "abcd " and then "abcd".
            t.resize(family.ceiling);
            while (!t.empty() && t.back() == U' ') t.pop_back();
        }
    }
    // The identity texts have IDs 1 to 7 but are stored from index 0.
    for (int id = 1; id <= 7; ++id) row.entries[id].text = profile.identity[id - 1];
    for (int id : profile.empty) row.entries[id].text.clear();
    // Bars are swapped with spaces, so the total length stays the same. Surplus bars go from the
    // end: "a|b|c" with a count of 1 becomes "a|b c". Lacking bars take the first spaces: "a b c"
    // with a count of 1 becomes "a|b c". If the count is already right, neither loop runs.
    for (const auto& [id, count] : profile.barCounts) {
        std::u32string& t = row.entries[id].text;
        int bars = static_cast<int>(std::count(t.begin(), t.end(), U'|'));
        // The index is lowered inside the condition, after the test against zero, so the body sees
        // the last character first and the unsigned index stops after 0.
        for (size_t at = t.size(); bars > count && at-- > 0;)
            if (t[at] == U'|') t[at] = U' ', --bars;
        for (size_t at = 0; bars < count && at < t.size(); ++at)
            if (t[at] == U' ') t[at] = U'|', ++bars;
    }
    // Wrapping comes after the cut to the ceilings, which could otherwise take off the closing
    // code. The check is there because the line after it uses exactly two codes, one before the
    // text and one behind it.
    for (const auto& [id, codes] : profile.colours) {
        EXPECT_EQ(codes.size(), 2u);
        row.entries[id].text = U"\x1E{" + codes[0] + U"}" + row.entries[id].text + U"\x1E{" + codes[1] + U"}";
    }
    row.entries[732].text += U' ';
    replaceAllIn(row.entries[755].text, U"%", U"pour cent");
    replaceAllIn(row.entries[852].text, U"\u00A9", U"\u00A9 ");
    // Key names and quoted texts replace the whole entry, so they come last: whatever the steps
    // above did to these IDs no longer counts.
    for (const auto& [id, text] : profile.keyNames) row.entries[id].text = text;
    for (const auto& [id, text] : profile.quoted) row.entries[id].text = text;
    // The raw form is what useFrenchFixture writes to fr.txt and what the "escapes" rule looks at,
    // so it has to be made from the finished texts.
    for (TextEntry& e : row.entries) e.raw = encodeRowText(e.text);
    return row;
}

// Made once: the cases change copies of it.
RowFile frenchFixture() {
    static const RowFile fixture = makeFrenchFixture();
    return fixture;
}

std::string describeRowFindings(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += f.toString() + "\n";
    return out;
}

}  // namespace

TEST(TranslatedRow, TheFrenchFixtureKeepsEveryRule) {
    // If this test fails, the others on the French row mean little, since they take every finding
    // to come from their own change.
    const RowFile french = frenchFixture();
    const std::vector<Finding> findings = validateRow(rowSources().ids, rowSources().english, french);
    EXPECT_TRUE(findings.empty()) << findings.size() << " finding(s):\n" << describeRowFindings(findings);
}

TEST(TranslatedRow, EachRuleOfTheFrenchProfile) {
    struct Case {
        const char* what;
        int id;
        std::u32string text;
        std::set<std::string> rules;  // the rules that report it, and no other
    };
    // The sets are exact. A change that breaks two rules lists both, as the no-break space at 6
    // does, and an empty set means that the text must pass without a finding, as the 200-character
    // line at 1312 does.
    const Case cases[] = {
        {"English name", 1, U"French", {"identity"}},
        {"no-break space as thousands separator", 6, U"\u00A0", {"identity", "no-break-spaces"}},
        {"a listed empty text filled", 870, U"--", {"empty-texts"}},
        {"a reserved text filled", 1200, U"x", {"empty-texts"}},
        {"a text left empty", 464, U"", {"empty-texts"}},
        {"690 with English's two bars", 690, U"a|b|c", {"line-breaks"}},
        {"765 without its bar", 765, U"Un panneau", {"line-breaks"}},
        {"a bar English does not have", 465, U"a|b", {"line-breaks"}},
        {"1339 without its highlight", 1339, U"Les phares suffiront.", {"colours"}},
        {"a colour English does not have", 1300, U"\x1E{ff0000}Rouge", {"colours"}},
        {"one space after the icon", 453, U"\x02 Annuler", {"icons", "quoted"}},
        {"icon at the other end", 451, U"Retour  \x09", {"icons"}},
        {"an icon elsewhere", 466, U"\x09  Retour", {"icons", "spaces"}},
        {"732 without its final space", 732, U"Fin", {"spaces"}},
        {"a doubled space", 467, U"deux  mots", {"spaces"}},
        {"a leading space", 468, U" mot", {"spaces"}},
        {"a percent sign in 755", 755, U"Indicateur\u00A0%", {"percent-signs"}},
        {"781 without its percent sign", 781, U"Motif rare.", {"percent-signs", "quoted"}},
        {"a sharp s", 469, U"Stra\u00DFe", {"characters"}},
        {"a typographic apostrophe", 471, U"l\u2019avion", {"characters"}},
        {"a section sign outside 66", 472, U"\u00A7 1", {"characters"}},
        {"the copyright sign without its space", 852, U"\u00A92002", {"characters"}},
        {"Q at DIK_Q", 29, U"Q", {"key-names"}},
        {"a letter key translated", 31, U"\u00C9", {"key-names"}},
        {"a key name in small letters", 70, U"Espace", {"key-names", "capitals"}},
        {"a translated key name in small letters", 27, U"Retour", {"capitals"}},
        {"600 reworded", 600, U"Images par seconde\u00A0: %.1lf", {"quoted"}},
        {"866 without the translator", 866, U"--", {"quoted"}},
        {"a 58-character medal name", 824,
         U"M\u00E9daille de l'an\u00E9antissement total et absolu des poulardes", {"ceilings"}},
        {"an 81-character medal hint", 842, std::u32string(81, U'x'), {"ceilings"}},
        {"a long story line is only printed", 1312, std::u32string(200, U'x'), {}},
        {"a plain space before '!'", 470, U"Bonjour, %s !", {"no-break-spaces", "quoted"}},
        {"no space before '?'", 474, U"Pr\u00EAt?", {"no-break-spaces"}},
        {"no space before '%'", 785, U"Motif dor\u00E9. D\u00E9g\u00E2ts +20%.", {"no-break-spaces"}},
        {"a no-break space elsewhere", 477, U"deux\u00A0mots", {"no-break-spaces"}},
        {"a run of marks spaces only its first", 478, U"Quoi\u00A0?!", {}},
        {"a colon of an address", 479, U"http://example", {}},
        {"a straight double quote", 1566, U"Un \"mot\"", {"quotation-marks"}},
        {"guillemets without no-break spaces", 480, U"Un \u00ABmot\u00BB", {"quotation-marks"}},
        {"guillemets", 481, U"Un \u00AB\u00A0mot\u00A0\u00BB", {}},
    };
    // All changes in one row, each at an ID of its own.
    RowFile row = frenchFixture();
    // A row holds one text for each ID, so a second case at the same ID would overwrite the first.
    // The failed emplace stops the test before that happens.
    std::map<int, const Case*> byId;
    for (const Case& c : cases) {
        ASSERT_TRUE(byId.emplace(c.id, &c).second) << c.id << " twice";
        row.entries[c.id].text = c.text;
        // Text and raw form must change together, or the row would hold two different texts for
        // one ID.
        row.entries[c.id].raw = encodeRowText(c.text);
    }
    std::map<int, std::set<std::string>> found;
    const std::vector<Finding> findings = validateRow(rowSources().ids, rowSources().english, row);
    // A finding at an ID that no case changed stops the test, so a change may not cause findings
    // elsewhere in the row.
    for (const Finding& f : findings) {
        ASSERT_TRUE(byId.count(f.id)) << f.toString();
        found[f.id].insert(f.rule);
        EXPECT_EQ(f.line, row.entries[f.id].line) << f.toString();
    }
    // Looking up an ID without findings creates an empty set, which is just what the cases with no
    // rules expect.
    for (const Case& c : cases) EXPECT_EQ(found[c.id], c.rules) << c.what << "\n" << describeRowFindings(findings);
}

TEST(TranslatedRow, RawSpacesInTheFileAreFindings) {
    // Here the raw form is given and the text decoded from it, the reverse of the test above,
    // because encodeRowText would escape these very spaces.
    const std::pair<int, std::string> cases[] = {
        {500, "Pr\xC3\xAAt\xC2\xA0?"},      // a raw no-break space
        {732, "Fin "},                    // a raw space at the end
        {453, "\\u{2}  Annuler"},         // two raw spaces
    };
    for (const auto& [id, raw] : cases) {
        RowFile row = frenchFixture();
        std::string reason;
        ASSERT_TRUE(decodeText(raw, row.entries[id].text, reason)) << reason;
        row.entries[id].raw = raw;
        const std::vector<Finding> findings = validateRow(rowSources().ids, rowSources().english, row);
        // Exactly one finding: the decoded text itself is acceptable, and only the way it is
        // written in the file breaks a rule.
        ASSERT_EQ(findings.size(), 1u) << raw << "\n" << describeRowFindings(findings);
        EXPECT_EQ(findings[0].rule, "escapes");
        EXPECT_EQ(findings[0].id, id);
    }
}

namespace {

// The French fixture as fr.txt (ID n on line n + 2) in a copy of data/lang/,
// without the French identity texts; the other row files as they are.
void useFrenchFixture(LangSourceCopy& copy) {
    // Read from the source folder and written to the copy. A search from position 0 for a match at
    // 0 is a test for a prefix, so only lines that begin with "fr" and a tab are dropped.
    std::istringstream identities(readLanguageSource(ROW_DATA / "identities.tsv"));
    std::string kept, line;
    while (std::getline(identities, line))
        if (line.rfind("fr\t", 0) != 0) kept += line + "\n";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // langgen runs.
    std::ofstream(copy.folder() / "identities.tsv", std::ios::binary) << kept;
    copy.lines.clear();
    copy.lines.push_back("# French row fixture");
    // The loop binds directly to a member of the returned temporary, which keeps the whole row
    // alive until the loop ends.
    for (const TextEntry& e : frenchFixture().entries) copy.lines.push_back(e.name + "\t" + e.raw);
}

}  // namespace

TEST(TranslatedRowBuild, TheFrenchFixtureGenerates) {
    LangSourceCopy copy("fr");
    useFrenchFixture(copy);
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageFr(Language& language) { fillRow(language, 1, TEXTS_fr); }"),
              std::string::npos);
    // The generated table writes the no-break space with \U and eight digits, a form of fixed
    // length that cannot swallow the character after it.
    EXPECT_NE(tables.find("    L\"Bonjour, %s\\U000000A0!\",\n"), std::string::npos);
}

// Each one-line change stops langgen: status 1, the file, the line and the
// rule named, nothing written.
TEST(TranslatedRowBuild, OneLineChangesStopTheBuild) {
    // These are raw texts as they stand in the file, so escapes have a doubled backslash. Some
    // literals are split, as in "Stra\xC3\x9F" "e", because a following letter from a to f would
    // be read as part of the hex escape.
    const std::vector<RowChange> changes = {
        {"a plain space before '!' in 470", 470, "Bonjour, %s !", "no-break-spaces"},
        {"a '\"' in 1566", 1566, "Appuyez sur \"F\"", "quotation-marks"},
        {"two bars in 690", 690, "Aucune partie.|Essayez|plus tard.", "line-breaks"},
        {"1339 without its highlight", 1339, "Les phares suffiront.", "colours"},
        {"one space after the icon in 453", 453, "\\u{2} Annuler", "icons"},
        {"\"--\" in 867", 867, "--", "empty-texts"},
        {"\"Q\" at DIK_Q", 29, "Q", "key-names"},
        {"732 without its final space", 732, "La suite", "spaces"},
        {"a '%' in 755", 755, "Indicateur en\\u{A0}%", "percent-signs"},
        {"a sharp s", 500, "Stra\xC3\x9F" "e", "characters"},
        {"a no-break space as text 6", 6, "\\u{A0}", "identity"},
        {"600 reworded", 600, "Images par seconde\\u{A0}: %.1lf", "quoted"},
        {"a 58-character medal name", 824, "M\xC3\xA9" "daille de l'an\xC3\xA9" "antissement total et absolu des poulardes",
         "ceilings"},
        {"a raw no-break space", 470, "Bonjour, %s\xC2\xA0!", "escapes"},
    };
    // Passing useFrenchFixture puts the changes on the fixture row. The Spanish call below passes
    // no such function and works on es.txt as it is.
    expectEachChangeStopsLanggen("fr", changes, useFrenchFixture);
}

TEST(TranslatedRowBuild, TheSpanishRowGenerates) {
    LangSourceCopy copy("es");
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageEs(Language& language) { fillRow(language, 4, TEXTS_es); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"\\U000000A1Hola, %s!\",\n"), std::string::npos);
}

// One-line changes to the Spanish row stop langgen at es.txt, the line and the rule.
TEST(TranslatedRowBuild, OneLineChangesToTheSpanishRowStopTheBuild) {
    const std::vector<RowChange> changes = {
        {"470 without its '\xC2\xA1'", 470, "Hola, %s!", "inverted-marks"},
        {"746 with the icon first", 746, "\\u{E} Desbloquear\\u{20}", "quoted"},
        {"69 without its space", 69, "ALT", "spaces"},
        {"a bar in 1414", 1414, "Las plumas se han ido.|H\xC3\x81GASE LA LUZ", "line-breaks"},
        {"1561 without its bar", 1561, "Consejo: vigila el indicador de calor.", "line-breaks"},
        {"a capital E with acute", 1626, "\xC2\xA1\xC3\x89" "chalos de aqu\xC3\xAD!", "characters"},
        {"a no-break space in 230", 230, "Rep\xC3\xBA" "blica de\\u{A0}Botsuana", "characters"},
        {"\"n\xC2\xBA\" outside 684", 814, "Misiones (n\xC2\xBA)", "characters"},
        {"12 empty", 12, "", "empty-texts"},
        {"a 55-character medal name", 835, "Premio al Mayor Cazador de Razizors de Toda la Historia", "ceilings"},
        {"a '\xC2\xBF' missing in 1413", 1413, "Qui\xC3\xA9n es ahora el mayor ventilador?\\u{20}", "inverted-marks"},
    };
    expectEachChangeStopsLanggen("es", changes);
}
