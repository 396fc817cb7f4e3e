// The catalogue's rules, each shown failing on a small change to a row that
// passes them all.
#include "tools/langgen/CatalogueValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace langgen;

namespace {

IdTable makeIds(int count) {
    IdTable ids;
    ids.file = "ids.tsv";
    for (int id = 0; id < count; ++id) ids.entries.push_back({id, "ID" + std::to_string(id), id + 1});
    return ids;
}

// An English row that keeps every rule of the English row.
RowFile goodEnglish(const IdTable& ids) {
    // Texts for the IDs that a rule singles out; an ID in neither this map nor the empty set gets
    // the plain "Text". Icons stand at the start with two spaces or one after them, except at 452,
    // where the icon ends the text. 1323 needs both a percent sign and a bar, so it is written out
    // here and not in the lists below.
    std::map<int, std::u32string> special = {
        {1, U"English"}, {2, U"en"}, {3, U"1252"}, {4, U"LTR"}, {5, U"Yes"}, {6, U","}, {7, U"."},
        {134, U"\x05"}, {136, U"\x03"}, {137, U"\x04"}, {139, U"\x06"},
        {451, U"\x09  Back"}, {452, U"Next  \x0A"}, {453, U"\x02  Cancel"}, {455, U"\x0D  Help"},
        {456, U"\x02  Quit"}, {700, U"\x10 Fly mission"}, {704, U"\x0C Default"}, {746, U"\x0E Unlock"},
        {1634, U"\x0B Refresh"}, {1636, U"\x10 Create new game"},
        {470, U"Hello, %s!"}, {600, U"%.1lf fps"}, {602, U"%.0lf fps needed."}, {624, U"Code: %d"},
        {643, U"Uploading %s"}, {647, U"Version %s (you have %.2lf)."}, {648, U"Version %s (it's %.2lf)."},
        {649, U"%s"}, {650, U"%s"}, {657, U"%s"}, {658, U"%s"}, {673, U"%s"}, {674, U"%s"}, {684, U"%d tries"},
        {747, U"%d of %d"}, {1438, U"Chapter %d"}, {1439, U"Wave %d"}, {1556, U"%s"},
        {1557, U"%s %s %s %s"}, {1558, U"%s %s"}, {1560, U"%s|%s"}, {1568, U"%s"}, {1572, U"%s and %s"},
        {1640, U"%s"}, {1641, U"%s"},
        {1323, U"98% done|so far"},
        {1300, U"\x1E{ffff00}Gold\x1E{000001} and \x1E{804000}brown"}, {1400, U"\x1E{ff0000}red"},
        {852, U"\u00A9 2009"}, {1082, U"Pl\u00E1net"},
    };
    // These IDs must hold a percent sign but are no formats. To a printf-style reader "90% of it"
    // contains the conversion "% o", so the fixture passes only as long as conversions are not
    // compared for these IDs.
    for (int id : {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841}) special[id] = U"90% of it";
    for (int id : {561, 690, 1268, 1273, 1324, 1326, 1328, 1342, 1343, 1346, 1354, 1362, 1364, 1414, 1555,
                   1559, 1562, 1563, 1565, 1614, 1620, 1621, 1622, 1623, 1624, 1625})
        special[id] = U"one|two";
    const std::set<int> empty = {0, 8, 9, 10, 11, 12, 1064, 1065, 1066, 1067, 1068, 1069, 1070,
                                 1071, 1072, 1073, 1074, 1075, 1076, 1077};
    RowFile row;
    row.file = "en.txt";
    row.code = "en";
    for (const IdEntry& e : ids.entries) {
        std::u32string text = U"Text";
        // The count comes first because operator[] alone would insert an empty text for an
        // unlisted ID and so wipe out the default.
        if (special.count(e.id)) text = special[e.id];
        if (empty.count(e.id)) text.clear();
        row.entries.push_back({e.name, text, e.id + 1, ""});
    }
    return row;
}

// Puts one finding on a line, for the message of a failed check, so that unexpected findings can
// be read straight from the test log.
std::string describeAll(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += f.toString() + "\n";
    return out;
}

// One change to the good English row. An empty set of rules marks a change that must be accepted;
// EnglishRowRules handles that itself, since expectFindings insists on at least one finding.
struct Case {
    const char* what;
    int id;                    // the text changed and the ID the findings name
    std::u32string text;
    std::set<std::string> rules;  // the rules that must report it, and no other
};

// Compares the names of the reporting rules as a set, so a rule that reports twice counts once,
// while a missing or an additional rule fails the case. The findings must also point at the
// changed ID and its line. A failed ASSERT leaves only this helper, so the caller goes on with its
// next case. The fixed file name limits it to English rows.
void expectFindings(const std::vector<Finding>& findings, const Case& c) {
    ASSERT_FALSE(findings.empty()) << c.what;
    std::set<std::string> rules;
    for (const Finding& f : findings) {
        rules.insert(f.rule);
        EXPECT_EQ(f.id, c.id) << c.what << ": " << f.toString();
        EXPECT_EQ(f.line, c.id + 1) << c.what << ": " << f.toString();
        EXPECT_EQ(f.file, "en.txt");
    }
    EXPECT_EQ(rules, c.rules) << c.what << "\n" << describeAll(findings);
}

}  // namespace

// The baseline for the tests below: they change one or two entries and blame the findings on that
// change, which holds only while the unchanged fixture yields none.
TEST(CatalogueValidator, TheFixtureKeepsEveryRule) {
    const IdTable ids = makeIds(STRING_ID_COUNT);
    EXPECT_TRUE(validateIdTable(ids).empty());
    const std::vector<Finding> findings = validateEnglishRow(ids, goodEnglish(ids));
    EXPECT_TRUE(findings.empty()) << describeAll(findings);
}

TEST(CatalogueValidator, EnglishRowRules) {
    const IdTable ids = makeIds(STRING_ID_COUNT);
    // ID 500 stands for an ordinary text, and IDs such as 853, 1083 and 1569 lie just past one
    // where the same character or mark is allowed. Some changes break several rules at once:
    // U+0100 is neither a listed character nor in code page 1252, whereas the quotes U+201C and
    // U+201D are in 1252 and so break "characters" alone. Literals such as U"\x1E" U"ffff00xx" are
    // split because a hex escape would otherwise swallow the hex digits that follow it.
    const Case cases[] = {
        // Empty texts: exactly 0, 8 to 12 and 1064 to 1077.
        {"an empty text elsewhere", 500, U"", {"empty-texts"}},
        {"a reserved text filled", 1064, U"x", {"empty-texts"}},
        {"DIK_NONE filled", 12, U"None", {"empty-texts"}},
        // Spaces at either end.
        {"leading space", 14, U" Esc", {"spaces"}},
        {"trailing space", 500, U"Text ", {"spaces"}},
        // Conversions of the formats, in order.
        {"conversions swapped", 647, U"%.2lf %s", {"conversions"}},
        {"conversion missing", 470, U"Hello!", {"conversions"}},
        {"one conversion too many", 1557, U"%s %s %s %s %s", {"conversions"}},
        {"another kind", 684, U"%s tries", {"conversions"}},
        {"a format's percent sign doubled stays a sign", 470, U"Hello, %s! 100%%", {}},
        // '%' elsewhere.
        {"stray percent", 500, U"50% off", {"percent-signs"}},
        {"percent sign missing", 755, U"ninety percent", {"percent-signs"}},
        // '|' line breaks.
        {"bar elsewhere", 500, U"one|two", {"line-breaks"}},
        {"bar missing", 561, U"one two", {"line-breaks"}},
        // Colour marks.
        {"colour before 1230", 1200, U"\x1E{ffff00}x", {"colours"}},
        {"colour after 1568", 1569, U"\x1E{ffff00}x", {"colours"}},
        {"colour not listed", 1300, U"\x1E{00ff00}x", {"colours"}},
        {"colour mark cut short", 1300, U"x\x1E{ffff0}", {"colour-form"}},
        {"colour mark without braces", 1300, U"\x1E" U"ffff00xx", {"colour-form"}},
        // Icons.
        {"icon elsewhere", 500, U"\x09  Back", {"icons"}},
        {"icon missing", 451, U"Back", {"icons"}},
        {"another icon", 451, U"\x0A  Back", {"icons"}},
        {"one space where two belong", 451, U"\x09 Back", {"icons"}},
        {"two spaces where one belongs", 700, U"\x10  Fly mission", {"icons"}},
        {"icon in the middle", 452, U"Ne\x0Axt", {"icons"}},
        {"arrow key named by a word", 134, U"Up", {"language-facts", "icons"}},
        // Control characters other than icons and the colour mark.
        {"control character", 500, U"a\x11" U"b", {"control-characters"}},
        {"C1 control character", 500, U"a\u0085b", {"control-characters", "code-page", "characters"}},
        // Characters: ASCII, and U+00A9 and U+00E1 only where listed.
        {"accent elsewhere", 500, U"caf\u00E9", {"characters"}},
        {"copyright sign elsewhere", 853, U"\u00A9", {"characters"}},
        {"a-acute elsewhere", 1083, U"\u00E1", {"characters"}},
        {"typographic quote", 500, U"\u201Cquoted\u201D", {"characters"}},
        {"outside code page 1252", 500, U"\u0100", {"code-page", "characters"}},
        // The facts.
        {"language name", 1, U"Englisch", {"english-facts"}},
        {"code page", 3, U"1253", {"language-facts", "english-facts"}},
        {"reading order", 4, U"ltr", {"language-facts", "english-facts"}},
        {"composite characters", 5, U"Ja", {"language-facts", "english-facts"}},
        {"separator of two characters", 6, U",,", {"language-facts", "english-facts"}},
        {"ISO code of another row", 2, U"fr", {"row-code", "english-facts"}},
        {"PLACEHOLDER0 filled", 8, U"x", {"language-facts", "empty-texts"}},
    };
    for (const Case& c : cases) {
        // A fresh row for each case keeps the changes from adding up.
        RowFile row = goodEnglish(ids);
        row.entries[c.id].text = c.text;
        const std::vector<Finding> findings = validateEnglishRow(ids, row);
        if (c.rules.empty()) {
            EXPECT_TRUE(findings.empty()) << c.what << "\n" << describeAll(findings);
            continue;
        }
        expectFindings(findings, c);
    }
}

TEST(CatalogueValidator, ListedCharactersAndMarksPass) {
    const IdTable ids = makeIds(STRING_ID_COUNT);
    RowFile row = goodEnglish(ids);
    // A colour mark needs no closing mark, and U+00E1 is allowed at this ID. The single finding
    // expected below belongs to 1566, so this text must pass without one.
    row.entries[1275].text = U"\u00E1 \x1E{804000}rest of the line";
    row.entries[1566].text = U"Press \x1E{ffff00}%\x1E{000001} now";  // no format: "%" is the percent rule's
    std::vector<Finding> findings = validateEnglishRow(ids, row);
    ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
    EXPECT_EQ(findings[0].rule, "percent-signs");
    EXPECT_EQ(findings[0].id, 1566);
}

TEST(CatalogueValidator, RowLinesFollowTheIdTable) {
    const IdTable ids = makeIds(STRING_ID_COUNT);
    {
        RowFile row = goodEnglish(ids);
        row.entries[20].name = "ID21";
        const std::vector<Finding> findings = validateEnglishRow(ids, row);
        ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
        EXPECT_EQ(findings[0].toString(), "en.txt:21: [row-lines] ID 20: name ID21 where ID 20 is ID20");
    }
    {
        RowFile row = goodEnglish(ids);
        row.entries.erase(row.entries.begin() + 1000);
        const std::vector<Finding> findings = validateEnglishRow(ids, row);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings.front().toString(), "en.txt:1002: [row-lines] ID 1000: name ID1001 where ID 1000 is ID1000");
        EXPECT_EQ(findings.back().toString(), "en.txt: [row-lines] the texts of IDs 1644 to 1644 are missing");
        for (const Finding& f : findings) EXPECT_EQ(f.rule, "row-lines") << f.toString();
    }
    {
        RowFile row = goodEnglish(ids);
        // The IDs run from 0 to 1644, so this entry at index 1645 is the first one too many.
        row.entries.push_back({"ID1645", U"x", 1646, ""});
        const std::vector<Finding> findings = validateEnglishRow(ids, row);
        ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
        EXPECT_EQ(findings[0].toString(), "en.txt:1646: [row-lines] extra line: the row has 1645 texts");
    }
}

TEST(CatalogueValidator, IdTableRules) {
    struct IdCase {
        const char* what;
        std::vector<IdEntry> entries;
        std::vector<std::string> findings;
    };
    const IdCase cases[] = {
        {"complete", {{0, "NULL", 1}, {1, "A_1", 2}, {2, "B", 3}}, {}},
        {"a gap", {{0, "NULL", 1}, {2, "B", 2}},
         {"ids.tsv:2: [id-order] ID 2: expected ID 1 here (IDs run from 0 in order without gaps)",
          "ids.tsv: [id-count] IDs 2 to 2 are missing"}},
        {"out of order", {{1, "A", 1}, {0, "NULL", 2}, {2, "B", 3}},
         {"ids.tsv:1: [id-order] ID 1: expected ID 0 here (IDs run from 0 in order without gaps)"}},
        {"an extra ID", {{0, "NULL", 1}, {1, "A", 2}, {2, "B", 3}, {3, "C", 4}},
         {"ids.tsv:4: [id-count] ID 3: extra ID: the last ID is 2"}},
        {"a lower-case name", {{0, "NULL", 1}, {1, "Lower", 2}, {2, "B", 3}},
         {"ids.tsv:2: [name-form] ID 1: name 'Lower' may hold only A-Z, 0-9 and '_'"}},
        {"a hyphen", {{0, "NULL", 1}, {1, "A-B", 2}, {2, "B", 3}},
         {"ids.tsv:2: [name-form] ID 1: name 'A-B' may hold only A-Z, 0-9 and '_'"}},
        {"a name twice", {{0, "NULL", 1}, {1, "A", 2}, {2, "A", 3}},
         {"ids.tsv:3: [name-unique] ID 2: name A is already the name of ID 1 (line 2)"}},
    };
    for (const IdCase& c : cases) {
        IdTable ids;
        ids.file = "ids.tsv";
        ids.entries = c.entries;
        std::vector<std::string> found;
        for (const Finding& f : validateIdTable(ids, 3)) found.push_back(f.toString());
        // Whole lists are compared, so the order of the findings matters as well as their wording.
        EXPECT_EQ(found, c.findings) << c.what;
    }
}

TEST(CatalogueValidator, RulesOfTheOtherRows) {
    const IdTable ids = makeIds(STRING_ID_COUNT);
    // Turns the English fixture into a row that keeps the rules for another language, by replacing
    // the entries tied to the language or its code page. The language name stays "English", since
    // that fact binds the English row alone.
    auto rowOf = [&](const char* code, int codePage) {
        RowFile row = goodEnglish(ids);
        row.file = std::string(code) + ".txt";
        row.code = code;
        // Widens the two letters of the code one by one, which is enough for ASCII. The code must
        // have at least two characters, or this reads past its end.
        std::u32string wide(code, code + 2);
        row.entries[2].text = wide;
        row.entries[3].text = codePage == 1251 ? U"1251" : codePage == 1250 ? U"1250" : U"1252";
        row.entries[1082].text = U"Planet";  // U+00E1 is not in every code page
        // The Polish row needs %.1lf in this text, where the fixture carries the English %.0lf.
        if (row.code == "pl") row.entries[602].text = U"%.1lf";
        return row;
    };
    struct RowCase {
        const char* what;
        const char* code;
        int codePage;
        int id;
        std::u32string text;
        std::set<std::string> rules;
    };
    // Characters are judged by the code page of the row: U+0420 passes in the Russian row with
    // 1251 and fails in the French one with 1252, and U+0142 passes in 1250 but not in 1251.
    // Conversions must keep their English order, because printf-style arguments are matched by
    // position; a translation that puts %.2lf before %s would read the wrong argument.
    const RowCase cases[] = {
        // What only the English row must keep does not bind the others.
        {"a space as thousands separator", "fr", 1252, 6, U" ", {}},
        {"a no-break space and accents", "fr", 1252, 500, U"Fran\u00E7ais\u00A0!", {}},
        {"an empty text elsewhere", "de", 1252, 500, U"", {}},
        {"Cyrillic in 1251", "ru", 1251, 500, U"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", {}},
        {"Polish letters in 1250", "pl", 1250, 500, U"Polski \u0142\u0105\u015B", {}},
        // The code page of the row.
        {"Cyrillic in 1252", "fr", 1252, 500, U"\u0420", {"code-page"}},
        {"Polish letter in 1251", "ru", 1251, 500, U"\u0142", {"code-page"}},
        // The formats keep the English conversions; Polish 602 has its own.
        {"Polish 602", "pl", 1250, 602, U"Potrzeba %.1lf klatek", {}},
        {"Polish 602 as in English", "pl", 1250, 602, U"Potrzeba %.0lf klatek", {"conversions"}},
        {"French 602 as in Polish", "fr", 1252, 602, U"Il faut %.1lf images", {"conversions"}},
        {"French format reordered", "fr", 1252, 647, U"%.2lf %s", {"conversions"}},
        // The facts every row holds.
        {"arrow key", "de", 1252, 137, U"Rechts", {"language-facts"}},
        {"reserved text filled", "it", 1252, 9, U"x", {"language-facts"}},
        {"ISO code of another row", "es", 1252, 2, U"en", {"row-code"}},
        {"unknown code page", "cs", 1252, 3, U"852", {"language-facts"}},
        {"colour mark cut short", "nl", 1252, 1300, U"\x1E{ff}", {"colour-form"}},
    };
    for (const RowCase& c : cases) {
        RowFile row = rowOf(c.code, c.codePage);
        row.entries[c.id].text = c.text;
        const std::vector<Finding> findings = validateRow(ids, row);
        std::set<std::string> rules;
        for (const Finding& f : findings) {
            rules.insert(f.rule);
            EXPECT_EQ(f.id, c.id) << c.what << ": " << f.toString();
        }
        // An empty set needs no branch of its own here: it equals the collected rules only when
        // there are no findings.
        EXPECT_EQ(rules, c.rules) << c.what << "\n" << describeAll(findings);
    }
    // The text of ID 2 is "xx" as well, so it agrees with the row's code, and the one finding left
    // is that no language has this code. It concerns the whole file and therefore names neither a
    // line nor an ID.
    RowFile unknown = rowOf("xx", 1252);
    const std::vector<Finding> findings = validateRow(ids, unknown);
    ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
    EXPECT_EQ(findings[0].toString(), "xx.txt: [row-code] 'xx' is not the code of a language row");
}

TEST(CatalogueValidator, Conversions) {
    struct ConvCase {
        std::u32string text;
        std::vector<std::string> conversions;
    };
    // Conversions come back in text order with their flags, width, precision and length, and a
    // doubled percent sign is skipped. A space is a printf flag, so "90% coin" yields "% c". A
    // sign that leads to no conversion is still returned as far as it was read: "%" at the end of
    // "50%", and "% " in "5% !", where the exclamation mark stops it.
    const ConvCase cases[] = {
        {U"no conversion", {}},
        {U"Hello, %s!", {"%s"}},
        {U"%s (%.2lf)", {"%s", "%.2lf"}},
        {U"100%% sure %d", {"%d"}},
        {U"%02d:%-5s %+.1f %lld", {"%02d", "%-5s", "%+.1f", "%lld"}},
        {U"90% coin", {"% c"}},
        {U"50%", {"%"}},
        {U"5% !", {"% "}},
    };
    for (const ConvCase& c : cases) EXPECT_EQ(findConversions(c.text), c.conversions);
}
