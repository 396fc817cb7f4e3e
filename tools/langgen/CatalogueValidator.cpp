/*
 * Checks the parsed ID table and the language rows and returns findings without changing its
 * input. The rules are functions paired with a name in arrays, and runRowRules walks those arrays
 * over one RowCheck per row. alignRow has to come first, because it ties the row's lines to IDs
 * and the rules look texts up by ID. The rules common to all rows follow, then either the English
 * rules or, for a translation with a profile, the comparison with English and that profile. A
 * finding does not stop the rules that come after it.
 */
#include "tools/langgen/CatalogueValidator.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/langgen/CodePage.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

std::string Finding::toString() const {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": [" + rule + "] ";
    // An ID of -1 marks a finding about a file or row as a whole. The test is >= 0 because 0 is a
    // real ID.
    if (id >= 0) out += "ID " + std::to_string(id) + ": ";
    return out + message;
}

// Encodes without checking, so c must be a Unicode scalar value, as decodeText ensures for texts
// from the files. U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
std::string toUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string hexCode(char32_t c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Shifts of 12, 8, 4 and 0 give at least four digits, so 0xE9 is written as U+00E9.
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
    if (c > 0xFFFF) out = digits[(c >> 16) & 0xF] + out;
    return "U+" + out;
}

// Appends to codes without clearing it. When it returns false, codes still holds the well-formed
// codes that stand before the bad mark.
bool colourCodes(const std::u32string& text, std::vector<std::u32string>& codes) {
    const auto isHex = [](char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != 0x1E) continue;
        // A whole code is nine characters: the mark, '{', six digits and '}'. The length test
        // comes first so that the indexes after it stay inside the text.
        if (i + 9 > text.size() || text[i + 1] != '{' || text[i + 8] != '}') return false;
        std::u32string hex = text.substr(i + 2, 6);
        if (!std::all_of(hex.begin(), hex.end(), isHex)) return false;
        // The letters keep their case, so FFFF00 and ffff00 are different codes to the rules that
        // compare them.
        codes.push_back(hex);
        // Together with the loop's own step this moves nine characters on, past the closing brace.
        i += 8;
    }
    return true;
}

std::string shown(const std::u32string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool edgeSpace = c == U' ' && (i == 0 || i + 1 == text.size() || text[i + 1] == U' ');
        if (c < 0x20 || c == 0x7F || c == 0xA0 || edgeSpace) {
            static const char* digits = "0123456789ABCDEF";
            std::string hex;
            // Digits are put in front from the lowest up, without leading zeros. For U+0000 the
            // loop does not run, hence the "0" below.
            for (char32_t v = c; v; v >>= 4) hex.insert(hex.begin(), digits[v & 0xF]);
            out += "\\u{" + (hex.empty() ? std::string("0") : hex) + "}";
        } else {
            out += toUtf8(std::u32string(1, c));
        }
    }
    return out;
}

std::u32string withoutColourCodes(const std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the braces are tested, not the digits between them. A mark without braces in the
        // right places stays in the text as an ordinary character.
        if (text[i] == 0x1E && i + 9 <= text.size() && text[i + 1] == U'{' && text[i + 8] == U'}') {
            i += 8;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Translated key names are written in capitals.
void checkCapitalKeyNames(const RowCheck& c, const char* rule) {
    for (int id = 12; id <= 201; ++id) {
        const std::u32string* t = c.text(id);
        const std::u32string* english = c.english(id);
        // A text equal to the English one is not a translation and may keep its lower case.
        if (!t || !english || *t == *english) continue;
        const bool lower = std::any_of(t->begin(), t->end(), [](char32_t ch) {
            // Covers a to z and the Latin-1 letters from U+00DF to U+00FF, without the division
            // sign U+00F7. Letters above U+00FF are not looked at.
            return (ch >= U'a' && ch <= U'z') || (ch >= 0xDF && ch <= 0xFF && ch != 0xF7);
        });
        if (lower) c.report(id, rule, "a translated key name is written in capitals");
    }
}

namespace {

// --- What the English row holds -----------------------------------------------

// Texts that code formats, with their conversions in order.
const std::map<int, std::vector<std::string>> ENGLISH_FORMATS = {
    {470, {"%s"}},
    {600, {"%.1lf"}},
    {602, {"%.0lf"}},
    {624, {"%d"}},
    {643, {"%s"}},
    {647, {"%s", "%.2lf"}},
    {648, {"%s", "%.2lf"}},
    {649, {"%s"}},
    {650, {"%s"}},
    {657, {"%s"}},
    {658, {"%s"}},
    {673, {"%s"}},
    {674, {"%s"}},
    {684, {"%d"}},
    {747, {"%d", "%d"}},
    {1438, {"%d"}},
    {1439, {"%d"}},
    {1556, {"%s"}},
    {1557, {"%s", "%s", "%s", "%s"}},
    {1558, {"%s", "%s"}},
    {1560, {"%s", "%s"}},
    {1568, {"%s"}},
    {1572, {"%s", "%s"}},
    {1640, {"%s"}},
    {1641, {"%s"}},
};

// Where a row's formats differ from the English ones: (row code, ID) -> conversions.
const std::map<std::pair<std::string, int>, std::vector<std::string>> FORMAT_EXCEPTIONS = {
    {{"pl", 602}, {"%.1lf"}},
};

// Texts of the English row with a '%' that is a percent sign.
const std::set<int> ENGLISH_PERCENT_SIGNS = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

// Texts of the English row with '|' line breaks.
const std::set<int> ENGLISH_BARS = {561,  690,  1268, 1273, 1323, 1324, 1326, 1328, 1342, 1343,
                                    1346, 1354, 1362, 1364, 1414, 1555, 1559, 1560, 1562, 1563,
                                    1565, 1614, 1620, 1621, 1622, 1623, 1624, 1625};

// The empty texts of the English row.
std::set<int> englishEmpty() {
    // IDs 0 and 8 to 11 are also required to be empty in the other rows by checkLanguageFacts; 12
    // and 1064 to 1077 are a demand on English alone.
    std::set<int> ids = {0, 8, 9, 10, 11, 12};
    for (int id = 1064; id <= 1077; ++id) ids.insert(id);
    return ids;
}

struct IconUse {
    char32_t icon;
    int spaces;  // between the icon and the word; 0: not checked
};

// Icon characters of the English row: ID -> the icon and its spacing.
const std::map<int, IconUse> ENGLISH_ICONS = {
    {134, {5, 0}},     {136, {3, 0}},     {137, {4, 0}},     {139, {6, 0}},     {451, {0x09, 2}},
    {452, {0x0A, 2}},  {453, {0x02, 2}},  {455, {0x0D, 2}},  {456, {0x02, 2}},  {700, {0x10, 1}},
    {704, {0x0C, 1}},  {746, {0x0E, 1}},  {1634, {0x0B, 1}}, {1636, {0x10, 1}},
};

// The only characters of the English row outside U+0000 to U+007E, and where.
const std::map<char32_t, std::set<int>> ENGLISH_NON_ASCII = {
    {0x00A9, {852}},
    {0x00E1, {1082, 1275, 1276, 1279, 1374}},
};

// Both ends are inclusive. The message in checkColours spells the two numbers out, so a change
// here needs one there.
const int COLOUR_FIRST_ID = 1230;
const int COLOUR_LAST_ID = 1568;
const std::set<std::u32string> ENGLISH_COLOURS = {U"ffff00", U"804000", U"ff0000", U"000001"};

// The facts every row holds the same way.
const int ARROW_IDS[4] = {134, 136, 137, 139};
// Pairs with ARROW_IDS by index: the text of ID 134 is the character 5, that of ID 136 the
// character 3.
const char32_t ARROW_TEXTS[4] = {5, 3, 4, 6};
// checkRowCode uses the length 10 to find the end of the array, so a new code means changing both
// places.
const char* const ROW_CODES[10] = {"en", "fr", "de", "it", "es", "pl", "cs", "ru", "pt", "nl"};

// The same value that colourCodes and withoutColourCodes above write out as 0x1E.
const char32_t COLOUR_MARK = 0x1E;

// --- Helpers -------------------------------------------------------------------

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "\"" : ", \"") + item + "\"";
    return out;
}

bool contains(const std::u32string& text, char32_t c) { return text.find(c) != std::u32string::npos; }

// --- Rules of the ID table -----------------------------------------------------

struct IdRule {
    // Handed to check as rule and printed in brackets in front of the finding's message.
    const char* name;
    // idCount is the number of IDs the caller expects, not the number the table holds.
    void (*check)(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings);
};

void checkIdOrder(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings) {
    int expected = 0;
    for (const IdEntry& e : ids.entries) {
        if (e.id != expected) {
            findings.push_back({ids.file, e.line, e.id, rule,
                                "expected ID " + std::to_string(expected) + " here (IDs run from 0 in order without gaps)"});
            // One gap puts the later lines out of step too, so only the first is reported. For IDs
            // 0, 1, 3, 4 the finding stands at 3 and says that 2 was expected.
            return;
        }
        ++expected;
    }
    (void)idCount;
}

void checkIdCount(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings) {
    // Counts lines and does not look at the ID values. With three entries where five are expected,
    // the message names IDs 3 to 4 wherever the gap really is; checkIdOrder gives its place.
    const int count = static_cast<int>(ids.entries.size());
    if (count < idCount)
        findings.push_back({ids.file, 0, -1, rule,
                            "IDs " + std::to_string(count) + " to " + std::to_string(idCount - 1) + " are missing"});
    for (int i = idCount; i < count; ++i)
        findings.push_back({ids.file, ids.entries[i].line, ids.entries[i].id, rule,
                            "extra ID: the last ID is " + std::to_string(idCount - 1)});
}

void checkNameForm(const IdTable& ids, int, const char* rule, std::vector<Finding>& findings) {
    for (const IdEntry& e : ids.entries) {
        // all_of is true for an empty name, so that case needs its own test.
        const bool ok = !e.name.empty() && std::all_of(e.name.begin(), e.name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!ok) findings.push_back({ids.file, e.line, e.id, rule, "name '" + e.name + "' may hold only A-Z, 0-9 and '_'"});
    }
}

void checkNameUnique(const IdTable& ids, int, const char* rule, std::vector<Finding>& findings) {
    // Holds pointers into ids.entries, which stays unchanged while the map lives.
    std::map<std::string, const IdEntry*> seen;
    for (const IdEntry& e : ids.entries) {
        // emplace leaves an existing entry alone, so a third use of a name is also reported
        // against the first one.
        auto [it, inserted] = seen.emplace(e.name, &e);
        if (!inserted)
            findings.push_back({ids.file, e.line, e.id, rule,
                                "name " + e.name + " is already the name of ID " + std::to_string(it->second->id) +
                                    " (line " + std::to_string(it->second->line) + ")"});
    }
}

const IdRule ID_RULES[] = {
    {"id-order", checkIdOrder},
    {"id-count", checkIdCount},
    {"name-form", checkNameForm},
    {"name-unique", checkNameUnique},
};

// --- Rules of every row --------------------------------------------------------

void checkRowCode(const RowCheck& c, const char* rule) {
    // One past the last code; find_if returning it means that the row's code is not in the list.
    const auto* end = ROW_CODES + 10;
    if (std::find_if(ROW_CODES, end, [&](const char* code) { return c.row.code == code; }) == end) {
        c.report(-1, rule, "'" + c.row.code + "' is not the code of a language row");
        // The ISO text is not compared with an unknown code, which would only add a second finding
        // for the same mistake.
        return;
    }
    const std::u32string* iso = c.text(2);
    if (iso && toUtf8(*iso) != c.row.code)
        c.report(2, rule, "the ISO code text \"" + toUtf8(*iso) + "\" differs from the file's row code '" + c.row.code + "'");
}

// Checks the form of the fixed texts, not which value suits the language; for a row with a
// profile, checkIdentity compares IDs 1 to 7 with exact values.
void checkLanguageFacts(const RowCheck& c, const char* rule) {
    for (int id : {0, 8, 9, 10, 11})
        if (const std::u32string* t = c.text(id); t && !t->empty()) c.report(id, rule, "must be empty in every row");
    if (const std::u32string* t = c.text(3); t && !isKnownCodePage(c.codePage()))
        c.report(3, rule, "code page \"" + toUtf8(*t) + "\" is none of 1250, 1251, 1252");
    if (const std::u32string* t = c.text(4); t && *t != U"LTR" && *t != U"RTL")
        c.report(4, rule, "reading order \"" + toUtf8(*t) + "\" is neither LTR nor RTL");
    if (const std::u32string* t = c.text(5); t && *t != U"Yes" && *t != U"No")
        c.report(5, rule, "composite characters \"" + toUtf8(*t) + "\" is neither Yes nor No");
    for (int id : {6, 7})
        if (const std::u32string* t = c.text(id); t && t->size() != 1) c.report(id, rule, "a separator is one character");
    for (int i = 0; i < 4; ++i)
        if (const std::u32string* t = c.text(ARROW_IDS[i]); t && *t != std::u32string(1, ARROW_TEXTS[i]))
            c.report(ARROW_IDS[i], rule, "an arrow key's name is the single character " + hexCode(ARROW_TEXTS[i]));
}

void checkCodePage(const RowCheck& c, const char* rule) {
    const int codePage = c.codePage();
    // Without a known page the characters have nothing to be compared with.
    if (!isKnownCodePage(codePage)) return;  // reported by the facts
    c.forEach([&](int id, const std::u32string& t) {
        // The return below leaves only the lambda: a text gets one finding, for its first bad
        // character, and the next text is still checked.
        for (char32_t ch : t)
            if (!isInCodePage(codePage, ch)) {
                c.report(id, rule, hexCode(ch) + " is outside code page " + std::to_string(codePage));
                return;
            }
    });
}

void checkControls(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (char32_t ch : t) {
            // The range takes in tab (0x09) and line feed (0x0A), so what the escapes \t and \n
            // produce counts as an icon here.
            const bool icon = ch >= 0x01 && ch <= 0x10;
            // Left to refuse are U+0000, U+0011 to U+001F apart from the colour mark, and U+007F
            // to U+009F.
            if ((ch < 0x20 && !icon && ch != COLOUR_MARK) || (ch >= 0x7F && ch <= 0x9F)) {
                c.report(id, rule, hexCode(ch) + " is neither an icon nor the colour mark");
                return;
            }
        }
    });
}

void checkColourForm(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        std::vector<std::u32string> codes;
        // Only the form matters here; which colours a text may use is decided by the English and
        // the profile rules.
        if (!colourCodes(t, codes)) c.report(id, rule, "a colour mark must be followed by {RRGGBB}");
    });
}

void checkFormats(const RowCheck& c, const char* rule) {
    for (const auto& [id, english] : ENGLISH_FORMATS) {
        const std::u32string* t = c.text(id);
        if (!t) continue;
        auto exception = FORMAT_EXCEPTIONS.find({c.row.code, id});
        // The more specific list wins: the profile's own entry, then FORMAT_EXCEPTIONS, then
        // English. Row pl therefore needs %.1lf in ID 602, where English has %.0lf, unless its
        // profile says otherwise.
        const std::vector<std::string>* expected = exception != FORMAT_EXCEPTIONS.end() ? &exception->second : &english;
        // The profile is null for the English row and for a row without one, since this rule runs
        // for them too.
        if (c.profile) {
            auto own = c.profile->conversions.find(id);
            if (own != c.profile->conversions.end()) expected = &own->second;
        }
        const std::vector<std::string> found = findConversions(*t);
        // Number, order and exact spelling must agree, so %.0lf in place of %.1lf is a finding
        // although both take a double.
        if (found != *expected)
            c.report(id, rule, "conversions " + joined(found) + " where the format needs " + joined(*expected) + " in this order");
    }
}

// The rule that each row's line lines up with the ID table runs first and
// fills byId; it is not in the table.
void alignRow(RowCheck& c) {
    // One slot for each expected ID. A slot that stays null stands for a missing or misnamed line,
    // and that has a finding of its own below.
    c.byId.assign(c.idCount, nullptr);
    const int lines = static_cast<int>(c.row.entries.size());
    // Entry i must carry the name of ID i; no search is made for a name elsewhere. A line left out
    // in the middle therefore makes the lines after it mismatch as well.
    for (int i = 0; i < lines; ++i) {
        const TextEntry& e = c.row.entries[i];
        if (i >= c.idCount) {
            c.findings.push_back({c.row.file, e.line, -1, "row-lines", "extra line: the row has " +
                                  std::to_string(c.idCount) + " texts"});
            continue;
        }
        const int known = static_cast<int>(c.ids.entries.size());
        // Past the end of a short ID table name is empty. The parsers refuse a row line with an
        // empty name, so such a line falls into the mismatch below.
        const std::string& name = i < known ? c.ids.entries[i].name : std::string();
        if (e.name != name) {
            c.findings.push_back({c.row.file, e.line, i, "row-lines",
                                  "name " + e.name + " where ID " + std::to_string(i) + " is " +
                                      (name.empty() ? std::string("not in the ID table") : name)});
            continue;
        }
        // Points into row.entries, so the row has to outlive the check and keep its entries
        // unchanged.
        c.byId[i] = &e;
    }
    // Goes by the number of lines: with 3 of 5 it names IDs 3 to 4, even when the missing line
    // stood further up.
    if (lines < c.idCount)
        c.findings.push_back({c.row.file, 0, -1, "row-lines",
                              "the texts of IDs " + std::to_string(lines) + " to " + std::to_string(c.idCount - 1) + " are missing"});
}

struct RowRule {
    const char* name;
    // The check reads the row through c and adds its findings through it, under the name passed as
    // rule.
    void (*check)(const RowCheck& c, const char* rule);
};

const RowRule ROW_RULES[] = {
    {"row-code", checkRowCode},
    {"language-facts", checkLanguageFacts},
    {"code-page", checkCodePage},
    {"control-characters", checkControls},
    {"colour-form", checkColourForm},
    {"conversions", checkFormats},
};

// --- Rules of the English row --------------------------------------------------

void checkEnglishFacts(const RowCheck& c, const char* rule) {
    // Exact values for English, stricter than checkLanguageFacts, which would also take code page
    // 1250 or RTL.
    const std::pair<int, std::u32string> facts[] = {{1, U"English"}, {2, U"en"}, {3, U"1252"}, {4, U"LTR"},
                                                     {5, U"Yes"},     {6, U","},  {7, U"."}};
    for (const auto& [id, expected] : facts)
        if (const std::u32string* t = c.text(id); t && *t != expected)
            c.report(id, rule, "must be \"" + toUtf8(expected) + "\"");
}

void checkEmptyTexts(const RowCheck& c, const char* rule) {
    const std::set<int> empty = englishEmpty();
    c.forEach([&](int id, const std::u32string& t) {
        const bool shouldBeEmpty = empty.count(id) != 0;
        // A reserved ID may be empty and may also hold text; neither is reported.
        if (t.empty() && !shouldBeEmpty && !c.isReserved(id)) c.report(id, rule, "is empty");
        if (!t.empty() && shouldBeEmpty) c.report(id, rule, "must be empty");
    });
}

void checkSpaces(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (!t.empty() && (t.front() == U' ' || t.back() == U' ')) c.report(id, rule, "begins or ends with a space");
    });
}

void checkPercentSigns(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        // In a formatted text a '%' begins a conversion, and checkFormats has compared those
        // already.
        if (ENGLISH_FORMATS.count(id)) return;  // the conversions rule
        const bool sign = ENGLISH_PERCENT_SIGNS.count(id) != 0;
        // The list binds both ways: a listed text that loses its '%' is a finding, just as a '%'
        // in an unlisted text is.
        if (sign && !contains(t, U'%')) c.report(id, rule, "must hold a percent sign");
        if (!sign && contains(t, U'%')) c.report(id, rule, "holds '%' but is neither a format nor a text with a percent sign");
    });
}

void checkBars(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        const bool bar = ENGLISH_BARS.count(id) != 0;
        // Only the presence of a bar is tested for English; a translation has to match the number
        // of them in checkRowBars.
        if (bar && !contains(t, U'|')) c.report(id, rule, "must hold a '|' line break");
        if (!bar && contains(t, U'|')) c.report(id, rule, "may not hold '|'");
    });
}

void checkColours(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (!contains(t, COLOUR_MARK)) return;
        if (id < COLOUR_FIRST_ID || id > COLOUR_LAST_ID) {
            c.report(id, rule, "colour marks stand only in IDs 1230 to 1568");
            return;
        }
        std::vector<std::u32string> codes;
        // The result can be ignored because codes keeps what was read before a malformed mark, and
        // those codes are still checked.
        colourCodes(t, codes);  // the form is the colour-form rule's
        for (const std::u32string& code : codes)
            if (!ENGLISH_COLOURS.count(code)) c.report(id, rule, "colour {" + toUtf8(code) + "} is none of ffff00, 804000, ff0000, 000001");
    });
}

void checkIcons(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        // A set, so an icon that occurs twice counts once, and begin() below is the lowest code
        // found, not the first in the text.
        std::set<char32_t> icons;
        for (char32_t ch : t)
            if (ch >= 0x01 && ch <= 0x10) icons.insert(ch);
        auto use = ENGLISH_ICONS.find(id);
        if (use == ENGLISH_ICONS.end()) {
            if (!icons.empty()) c.report(id, rule, "may hold no icon character (found " + hexCode(*icons.begin()) + ")");
            return;
        }
        // Fails for a missing icon, for a wrong one and for a second kind beside the right one.
        if (icons != std::set<char32_t>{use->second.icon}) {
            c.report(id, rule, "must hold the icon " + hexCode(use->second.icon) + " and no other");
            return;
        }
        const int spaces = use->second.spaces;
        if (spaces == 0) return;
        // The icon at one end, then exactly that many spaces before the word.
        const std::u32string gap(spaces, U' ');
        // The size test leaves room for at least one character of the word and keeps t[spaces + 1]
        // in range. With 2 spaces the text needs four characters: the icon at 0, spaces at 1 and
        // 2, and something other than a space at 3.
        const bool before = t.size() > static_cast<size_t>(spaces) + 1 && t.front() == use->second.icon &&
                            t.compare(1, spaces, gap) == 0 && t[spaces + 1] != U' ';
        // The mirror case, counted from the back. The last comparison refuses a wider gap, which
        // would otherwise pass because its inner spaces match.
        const bool after = t.size() > static_cast<size_t>(spaces) + 1 && t.back() == use->second.icon &&
                           t.compare(t.size() - 1 - spaces, spaces, gap) == 0 && t[t.size() - 2 - spaces] != U' ';
        if (!before && !after)
            c.report(id, rule, "the icon stands at one end, " + std::to_string(spaces) + " space(s) from the word");
    });
}

void checkRepertoire(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (char32_t ch : t) {
            // Characters below U+007F are left to the other rules.
            if (ch < 0x7F) continue;
            auto allowed = ENGLISH_NON_ASCII.find(ch);
            // The character and the ID must both fit: U+00A9 is accepted in ID 852 and refused
            // elsewhere.
            if (allowed == ENGLISH_NON_ASCII.end() || !allowed->second.count(id)) {
                c.report(id, rule, hexCode(ch) + " may not stand in this text");
                return;
            }
        }
    });
}

const RowRule ENGLISH_RULES[] = {
    {"english-facts", checkEnglishFacts},
    {"empty-texts", checkEmptyTexts},
    {"spaces", checkSpaces},
    {"percent-signs", checkPercentSigns},
    {"line-breaks", checkBars},
    {"colours", checkColours},
    {"icons", checkIcons},
    {"characters", checkRepertoire},
};

// --- Rules of a translated row: against English, then its profile -----------------

int countOf(const std::u32string& text, char32_t c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

bool isIcon(char32_t c) { return c >= 0x01 && c <= 0x10; }

// Reads c.profile without a null test, as the other PROFILE_RULES do; runRowRules starts them only
// when there is a profile.
void checkIdentity(const RowCheck& c, const char* rule) {
    // The identity texts start at ID 1, so ID 1 is compared with identity[0] and ID 7 with
    // identity[6].
    for (int id = 1; id <= 7; ++id)
        if (const std::u32string* t = c.text(id); t && *t != c.profile->identity[id - 1])
            c.report(id, rule, "is \"" + shown(*t) + "\" where the row's identity text is \"" +
                                   shown(c.profile->identity[id - 1]) + "\"");
}

void checkRowEmptyTexts(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        // The row's own list decides, not the English one: a text may be empty here although
        // English has one, if the profile lists it. The English text only picks the wording of the
        // message.
        const bool empty = c.profile->empty.count(id) != 0;
        if (empty && !t.empty()) c.report(id, rule, "must be empty in this row, is \"" + shown(t) + "\"");
        if (!empty && t.empty())
            c.report(id, rule, english.empty() ? "is empty: only the row's listed IDs are" : "is empty where English has text");
    });
}

void checkRowBars(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        auto own = c.profile->barCounts.find(id);
        // A count in the profile replaces the English one. Without it, a translation of an English
        // text with two bars needs exactly two, wherever they stand.
        const int expected = own != c.profile->barCounts.end() ? own->second : countOf(english, U'|');
        const int found = countOf(t, U'|');
        if (found != expected)
            c.report(id, rule, std::to_string(found) + " '|' where the row has " + std::to_string(expected) +
                                   (own != c.profile->barCounts.end() ? "" : " (as English)"));
    });
}

std::string joinedCodes(const std::vector<std::u32string>& codes) {
    if (codes.empty()) return "none";
    std::string out;
    for (const std::u32string& code : codes) out += (out.empty() ? "{" : " {") + toUtf8(code) + "}";
    return out;
}

void checkRowColours(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        std::vector<std::u32string> found, expected;
        // A malformed text would give a cut-off list and a second, misleading finding.
        if (!colourCodes(t, found)) return;  // the colour-form rule's
        auto own = c.profile->colours.find(id);
        if (own != c.profile->colours.end())
            expected = own->second;
        else
            colourCodes(english, expected);
        // Compares vectors, so the order and the repeats of the codes count as well as the
        // colours.
        if (found != expected)
            c.report(id, rule, "colour codes " + joinedCodes(found) + " where the row has " + joinedCodes(expected));
    });
}

// An icon at the front or the back of a text and the spaces between it and the word.
struct IconPlace {
    char32_t icon = 0;
    // False means that the icon is the last character.
    bool front = false;
    int gap = 0;
};

// Returns false and leaves place untouched when neither end is an icon. With icons at both ends
// the front one is taken.
bool iconPlace(const std::u32string& t, IconPlace& place) {
    if (t.empty()) return false;
    const bool front = isIcon(t.front());
    if (!front && !isIcon(t.back())) return false;
    place.front = front;
    place.icon = front ? t.front() : t.back();
    place.gap = 0;
    // Counts spaces from the icon inwards. The icon, two spaces and a word give 2; the bounds in
    // both loops stop a text of an icon and nothing but spaces from running off its other end.
    if (front)
        while (1 + place.gap < static_cast<int>(t.size()) && t[1 + place.gap] == U' ') ++place.gap;
    else
        while (place.gap + 1 < static_cast<int>(t.size()) && t[t.size() - 2 - place.gap] == U' ') ++place.gap;
    return true;
}

void checkRowIcons(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        if (t.empty() && c.profile->empty.count(id)) return;  // a text the row leaves empty holds no icon
        // Strings, not sets: the translation must repeat the icons in the same order and number as
        // English.
        std::u32string icons, englishIcons;
        for (char32_t ch : t)
            if (isIcon(ch)) icons += ch;
        for (char32_t ch : english)
            if (isIcon(ch)) englishIcons += ch;
        if (icons != englishIcons) {
            c.report(id, rule, englishIcons.empty() ? "may hold no icon" : "must hold the icon(s) of English, no other");
            return;
        }
        // An English text of one character is the icon alone, with no word to measure a gap to.
        // Texts listed in iconsPlacedByQuote are let off the placing too, but not the comparison
        // of icons above.
        if (englishIcons.empty() || english.size() == 1 || c.profile->iconsPlacedByQuote.count(id)) return;
        IconPlace want, found;
        iconPlace(english, want);
        auto gap = c.profile->iconGaps.find(id);
        // Only the width of the gap can differ by row; the side always comes from English.
        if (gap != c.profile->iconGaps.end()) want.gap = gap->second;
        if (!iconPlace(t, found) || found.front != want.front || found.gap != want.gap)
            c.report(id, rule, std::string("the icon stands at the ") + (want.front ? "front" : "end") + ", " +
                                   std::to_string(want.gap) + " space(s) from the word");
    });
}

void checkRowSpaces(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        if (t.empty() || id <= 7) return;  // the identity texts are the identity rule's
        auto quirk = c.profile->spaceQuirks.find(id);
        // A listed quirk is a duty, not a permission: the text must show that odd space, and the
        // usual space tests below are skipped for it.
        if (quirk != c.profile->spaceQuirks.end()) {
            const bool kept = quirk->second == SpaceQuirk::BEGINS  ? t.front() == U' '
                              : quirk->second == SpaceQuirk::ENDS ? t.back() == U' '
                                                                  : t.find(U"  ") != std::u32string::npos;
            if (!kept)
                c.report(id, rule, quirk->second == SpaceQuirk::BEGINS ? "must begin with a space"
                                   : quirk->second == SpaceQuirk::ENDS ? "must end with a space"
                                                                       : "must hold two spaces in a row");
            return;
        }
        // The spaces of an icon's gap are the icon rule's.
        std::u32string body = t;
        IconPlace place;
        // The first call only asks whether English has an icon at an end. The second overwrites
        // place, so from here on it describes the translated text.
        if (iconPlace(english, place) && english.size() > 1 && iconPlace(t, place)) {
            // Cuts off the icon together with its gap. An icon, two spaces and "Shift" leave the
            // body "Shift", so the gap is not taken for a leading or doubled space.
            if (place.front)
                body = t.substr(1 + place.gap);
            else
                body = t.substr(0, t.size() - 1 - place.gap);
        }
        // Only an icon and perhaps spaces were there; front() and back() below need at least one
        // character.
        if (body.empty()) return;
        // Where the row spaces its highlights, two spaces may meet before a colour code.
        size_t doubled = body.find(U"  ");
        // Steps over each pair that stands directly before a colour mark. In "press", two spaces
        // and a mark, the pair is at 5 and the mark at 5 + 2, so it passes. With three spaces
        // body[7] is a space, and the text is reported.
        if (c.profile->spacedHighlights.count(id))
            while (doubled != std::u32string::npos && doubled + 2 < body.size() && body[doubled + 2] == COLOUR_MARK)
                doubled = body.find(U"  ", doubled + 1);
        if (body.front() == U' ' || body.back() == U' ')
            c.report(id, rule, "begins or ends with a space");
        else if (doubled != std::u32string::npos)
            c.report(id, rule, "holds two spaces in a row");
    });
}

void checkRowPercentSigns(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (ENGLISH_FORMATS.count(id)) return;  // the conversions rule
        // The profile's list is the full one for the row; the English list is not consulted.
        const bool sign = c.profile->percentSigns.count(id) != 0;
        if (sign && !contains(t, U'%')) c.report(id, rule, "must hold a percent sign");
        if (!sign && contains(t, U'%')) c.report(id, rule, "holds '%' but is neither a format nor a listed percent sign");
    });
}

void checkRowCharacters(const RowCheck& c, const char* rule) {
    // Built once for the row so that each character is a map lookup. The pointers lead into the
    // profile's own list.
    std::map<char32_t, const AllowedCharacter*> allowed;
    for (const AllowedCharacter& a : c.profile->characters) allowed[a.character] = &a;
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            const char32_t ch = t[i];
            if (ch < 0x7F) continue;
            auto a = allowed.find(ch);
            if (a == allowed.end()) {
                c.report(id, rule, hexCode(ch) + " is not a character of this row");
                return;
            }
            // An empty onlyIn means that the character may stand in any text of the row.
            if (!a->second->onlyIn.empty() && !a->second->onlyIn.count(id)) {
                c.report(id, rule, hexCode(ch) + " may not stand in this text");
                return;
            }
            // The length test comes first, so a U+00A9 at the very end is reported too.
            if (ch == 0xA9 && (i + 1 >= t.size() || t[i + 1] != U' ')) {
                c.report(id, rule, "U+00A9 is followed by a space");
                return;
            }
        }
    });
}

void checkKeyNames(const RowCheck& c, const char* rule) {
    for (const auto& [id, expected] : c.profile->keyNames)
        if (const std::u32string* t = c.text(id); t && *t != expected)
            c.report(id, rule, "the key's name is \"" + shown(expected) + "\", not \"" + shown(*t) + "\"");
    // These are compared with the English row as loaded, so a change there carries over without
    // touching the profile.
    for (int id : c.profile->keyNamesAsEnglish)
        if (const std::u32string* t = c.text(id); t && c.english(id) && *t != *c.english(id))
            c.report(id, rule, "the key's name stays the English \"" + shown(*c.english(id)) + "\", not \"" + shown(*t) + "\"");
}

void checkQuoted(const RowCheck& c, const char* rule) {
    // The whole text must match, while checkFragments asks only that given words occur somewhere
    // in it.
    for (const auto& [id, expected] : c.profile->quoted)
        if (const std::u32string* t = c.text(id); t && *t != expected)
            c.report(id, rule, "is \"" + shown(*t) + "\" where the text is quoted as \"" + shown(expected) + "\"");
}

void checkFragments(const RowCheck& c, const char* rule) {
    for (const auto& [id, fragments] : c.profile->fragments)
        if (const std::u32string* t = c.text(id))
            for (const std::u32string& fragment : fragments)
                if (t->find(fragment) == std::u32string::npos)
                    c.report(id, rule, "the quoted words \"" + shown(fragment) + "\" are missing");
}

void checkCeilings(const RowCheck& c, const char* rule) {
    for (const LengthCeiling& family : c.profile->ceilings) {
        // Ceilings that are not hard cause no finding; describeRow prints them instead.
        if (!family.hard) continue;
        for (int id = family.first; id <= family.last; ++id) {
            const std::u32string* t = c.text(id);
            if (!t || family.except.count(id)) continue;
            const int longest = longestLine(*t);
            // A line exactly as long as the ceiling is still accepted.
            if (longest > family.ceiling)
                c.report(id, rule, "a line of " + std::to_string(longest) + " characters: the " + family.family +
                                       " hold at most " + std::to_string(family.ceiling));
        }
    }
}

// In the file itself a no-break space, an edge space or a doubled space is
// written as an escape: editors change the raw ones.
void checkRawSpaces(const RowCheck& c, const char* rule) {
    for (int id = 0; id < c.idCount; ++id) {
        const TextEntry* e = c.entry(id);
        if (!e) continue;
        // The decoded text cannot show whether a space was typed or written as an escape, so this
        // rule reads the undecoded form.
        const std::string& raw = e->raw;
        // C2 A0 is U+00A0 in UTF-8. The tests form one chain, so a text gets a single finding even
        // when several of them apply.
        if (raw.find("\xC2\xA0") != std::string::npos)
            c.report(id, rule, "a raw no-break space: write it as \\u{A0}");
        else if (!raw.empty() && (raw.front() == ' ' || raw.back() == ' '))
            c.report(id, rule, "a raw space at an end: write it as \\u{20}");
        else if (raw.find("  ") != std::string::npos)
            c.report(id, rule, "two raw spaces in a row: write one of them as \\u{20}");
    }
}

const RowRule PROFILE_RULES[] = {
    {"identity", checkIdentity},
    {"empty-texts", checkRowEmptyTexts},
    {"line-breaks", checkRowBars},
    {"colours", checkRowColours},
    {"icons", checkRowIcons},
    {"spaces", checkRowSpaces},
    {"percent-signs", checkRowPercentSigns},
    {"characters", checkRowCharacters},
    {"key-names", checkKeyNames},
    {"quoted", checkQuoted},
    {"quoted-fragments", checkFragments},
    {"ceilings", checkCeilings},
    {"escapes", checkRawSpaces},
};

std::vector<Finding> runRowRules(const IdTable& ids, const RowFile& row, int idCount, bool english,
                                 const RowFile* englishRow = nullptr, const RowProfile* profile = nullptr) {
    std::vector<Finding> findings;
    RowCheck check{ids, row, idCount, {}, findings, {}, nullptr};
    // Must precede the rules: until it has run, byId is empty.
    alignRow(check);
    // Set before the common rules, because checkFormats among them already looks at the profile.
    check.profile = profile;
    for (const RowRule& r : ROW_RULES) r.check(check, r.name);
    if (english)
        for (const RowRule& r : ENGLISH_RULES) r.check(check, r.name);
    // Both are needed. A translation without a profile gets the common rules only, and validateRow
    // adds a finding that says so.
    if (englishRow && profile) {
        // Problems in the lines of the English row are collected apart and dropped, so they do not
        // appear among the findings of the translation.
        std::vector<Finding> englishFindings;
        RowCheck reference{ids, *englishRow, idCount, {}, englishFindings, {}, nullptr};
        alignRow(reference);
        // Copies pointers into *englishRow, not into reference, so they stay valid after reference
        // is gone.
        check.englishById = reference.byId;
        for (const RowRule& r : PROFILE_RULES) r.check(check, r.name);
        for (const TypographicRule& r : profile->typography) r.check(check, r.name);
    }
    return findings;
}

}  // namespace

std::vector<Finding> validateIdTable(const IdTable& ids, int idCount) {
    std::vector<Finding> findings;
    // The rules do not depend on each other; their order in the array is just the order of the
    // findings.
    for (const IdRule& r : ID_RULES) r.check(ids, idCount, r.name, findings);
    return findings;
}

std::vector<Finding> validateRow(const IdTable& ids, const RowFile& row, int idCount) {
    // No profile is passed, so only the common rules run, and the conversions are compared with
    // FORMAT_EXCEPTIONS or English.
    return runRowRules(ids, row, idCount, false);
}

std::vector<Finding> validateEnglishRow(const IdTable& ids, const RowFile& row, int idCount) {
    return runRowRules(ids, row, idCount, true);
}

std::vector<Finding> validateRow(const IdTable& ids, const RowFile& english, const RowFile& row, int idCount) {
    const RowProfile* profile = findRowProfile(row.code);
    // Runs even when profile is null, so a row without one still gets its common findings,
    // followed by the one below.
    std::vector<Finding> findings = runRowRules(ids, row, idCount, false, &english, profile);
    if (!profile)
        findings.push_back({row.file, 0, -1, "row-profile",
                            "row '" + row.code + "' has no profile in tools/langgen: a translated row is checked against one"});
    return findings;
}

std::vector<std::string> describeRow(const RowFile& english, const RowFile& row) {
    std::vector<std::string> lines;
    const RowProfile* profile = findRowProfile(row.code);
    // The loop below pairs the two rows by position, so different lengths give no description
    // rather than a crooked one.
    if (!profile || row.entries.size() != english.entries.size()) return lines;
    size_t total = 0, englishTotal = 0;
    for (size_t id = 0; id < row.entries.size(); ++id) {
        // Counts characters, not bytes. Colour codes are taken out, while bars, spaces and icons
        // are counted.
        total += withoutColourCodes(row.entries[id].text).size();
        englishTotal += withoutColourCodes(english.entries[id].text).size();
    }
    lines.push_back(row.file + ": " + std::to_string(total) + " characters, English " + std::to_string(englishTotal));
    // The families whose ceiling is only printed.
    for (const LengthCeiling& family : profile->ceilings) {
        if (family.hard) continue;
        // If the texts of a family are empty or lie beyond the row, the ID stays -1 and the length
        // 0.
        int longest = 0, longestId = -1;
        // The strict comparison keeps the lowest ID when several lines are equally long. The
        // second bound guards a family that reaches past the last entry.
        for (int id = family.first; id <= family.last && id < static_cast<int>(row.entries.size()); ++id)
            if (const int n = longestLine(row.entries[id].text); n > longest) longest = n, longestId = id;
        lines.push_back(row.file + ": " + family.family + ": longest line " + std::to_string(longest) + " (ID " +
                        std::to_string(longestId) + "), described " + std::to_string(family.ceiling));
    }
    return lines;
}

int longestLine(const std::u32string& text) {
    // Nine characters of a colour code would otherwise count towards a line.
    const std::u32string plain = withoutColourCodes(text);
    int longest = 0;
    int current = 0;
    for (char32_t c : plain) {
        if (c == U'|') {
            // A bar starts a new line and is not counted itself: "ab|cde" gives 3.
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return longest;
}

// Reads printf conversions and keeps each one as written. It cannot tell a percent sign from a
// format: in "50% of" the space is a flag and the o a kind, so it returns "% o". That is why the
// percent sign rules go by ID.
std::vector<std::string> findConversions(const std::u32string& text) {
    std::vector<std::string> found;
    const std::u32string flags = U"-+ #0";
    const std::u32string lengths = U"hlLqjzt";
    const std::u32string kinds = U"diouxXeEfFgGaAcspn";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'%') continue;
        // "%%" prints a single percent sign and takes no argument, so both characters are skipped.
        if (i + 1 < text.size() && text[i + 1] == U'%') {
            ++i;
            continue;
        }
        // The parts are read in printf's order: flags, width, precision, length, kind. For "%.2lf"
        // the first two are absent, then come ".2", "l" and "f".
        size_t p = i + 1;
        while (p < text.size() && flags.find(text[p]) != std::u32string::npos) ++p;
        while (p < text.size() && ((text[p] >= U'0' && text[p] <= U'9') || text[p] == U'*')) ++p;
        if (p < text.size() && text[p] == U'.') {
            ++p;
            while (p < text.size() && ((text[p] >= U'0' && text[p] <= U'9') || text[p] == U'*')) ++p;
        }
        while (p < text.size() && lengths.find(text[p]) != std::u32string::npos) ++p;
        // Without a valid kind the part read so far is still kept. A lone '%' at the end thus
        // gives "%", which matches no expected conversion in the tables above.
        if (p < text.size() && kinds.find(text[p]) != std::u32string::npos) ++p;
        found.push_back(toUtf8(text.substr(i, p - i)));
        // p is at least i + 1, so this does not step back, and the loop goes on right after the
        // conversion.
        i = p - 1;
    }
    return found;
}

}  // namespace langgen
