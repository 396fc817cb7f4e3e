#include "tools/langgen/CatalogueValidator.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/langgen/CodePage.h"

namespace langgen {

std::string Finding::toString() const {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": [" + rule + "] ";
    if (id >= 0) out += "ID " + std::to_string(id) + ": ";
    return out + message;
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

const int COLOUR_FIRST_ID = 1230;
const int COLOUR_LAST_ID = 1568;
const std::set<std::u32string> ENGLISH_COLOURS = {U"ffff00", U"804000", U"ff0000", U"000001"};

// The facts every row holds the same way.
const int ARROW_IDS[4] = {134, 136, 137, 139};
const char32_t ARROW_TEXTS[4] = {5, 3, 4, 6};
const char* const ROW_CODES[10] = {"en", "fr", "de", "it", "es", "pl", "cs", "ru", "pt", "nl"};

const char32_t COLOUR_MARK = 0x1E;

// --- Helpers -------------------------------------------------------------------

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
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
    if (c > 0xFFFF) out = digits[(c >> 16) & 0xF] + out;
    return "U+" + out;
}

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "\"" : ", \"") + item + "\"";
    return out;
}

bool contains(const std::u32string& text, char32_t c) { return text.find(c) != std::u32string::npos; }

bool isHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The six hex digits of every colour code of a text; false when one is malformed.
bool colourCodes(const std::u32string& text, std::vector<std::u32string>& codes) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != COLOUR_MARK) continue;
        if (i + 9 > text.size() || text[i + 1] != '{' || text[i + 8] != '}') return false;
        std::u32string hex = text.substr(i + 2, 6);
        if (!std::all_of(hex.begin(), hex.end(), isHex)) return false;
        codes.push_back(hex);
        i += 8;
    }
    return true;
}

// The row under check, its texts by ID (NULL where the row's line does not
// line up with the ID table) and the findings so far.
struct RowCheck {
    const IdTable& ids;
    const RowFile& row;
    int idCount;
    std::vector<const TextEntry*> byId;
    std::vector<Finding>& findings;

    const std::u32string* text(int id) const {
        if (id < 0 || id >= idCount || !byId[id]) return nullptr;
        return &byId[id]->text;
    }
    void report(int id, const std::string& rule, const std::string& message) const {
        const int line = (id >= 0 && id < idCount && byId[id]) ? byId[id]->line : 0;
        findings.push_back({row.file, line, id, rule, message});
    }
    // IDs that no text belongs to carry names of this prefix and may be empty.
    bool isReserved(int id) const {
        return id >= 0 && id < static_cast<int>(ids.entries.size()) && ids.entries[id].name.rfind("RESERVED_", 0) == 0;
    }
    int codePage() const {
        const std::u32string* t = text(3);
        if (!t || t->empty() || t->size() > 4) return 0;
        int value = 0;
        for (char32_t c : *t) {
            if (c < '0' || c > '9') return 0;
            value = value * 10 + static_cast<int>(c - '0');
        }
        return value;
    }
    // Calls fn(id, text) for every ID whose line lines up.
    template <class Fn>
    void forEach(Fn fn) const {
        for (int id = 0; id < idCount; ++id)
            if (byId[id]) fn(id, byId[id]->text);
    }
};

// --- Rules of the ID table -----------------------------------------------------

struct IdRule {
    const char* name;
    void (*check)(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings);
};

void checkIdOrder(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings) {
    int expected = 0;
    for (const IdEntry& e : ids.entries) {
        if (e.id != expected) {
            findings.push_back({ids.file, e.line, e.id, rule,
                                "expected ID " + std::to_string(expected) + " here (IDs run from 0 in order without gaps)"});
            return;
        }
        ++expected;
    }
    (void)idCount;
}

void checkIdCount(const IdTable& ids, int idCount, const char* rule, std::vector<Finding>& findings) {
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
        const bool ok = !e.name.empty() && std::all_of(e.name.begin(), e.name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!ok) findings.push_back({ids.file, e.line, e.id, rule, "name '" + e.name + "' may hold only A-Z, 0-9 and '_'"});
    }
}

void checkNameUnique(const IdTable& ids, int, const char* rule, std::vector<Finding>& findings) {
    std::map<std::string, const IdEntry*> seen;
    for (const IdEntry& e : ids.entries) {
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
    const auto* end = ROW_CODES + 10;
    if (std::find_if(ROW_CODES, end, [&](const char* code) { return c.row.code == code; }) == end) {
        c.report(-1, rule, "'" + c.row.code + "' is not the code of a language row");
        return;
    }
    const std::u32string* iso = c.text(2);
    if (iso && toUtf8(*iso) != c.row.code)
        c.report(2, rule, "the ISO code text \"" + toUtf8(*iso) + "\" differs from the file's row code '" + c.row.code + "'");
}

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
    if (!isKnownCodePage(codePage)) return;  // reported by the facts
    c.forEach([&](int id, const std::u32string& t) {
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
            const bool icon = ch >= 0x01 && ch <= 0x10;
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
        if (!colourCodes(t, codes)) c.report(id, rule, "a colour mark must be followed by {RRGGBB}");
    });
}

void checkFormats(const RowCheck& c, const char* rule) {
    for (const auto& [id, english] : ENGLISH_FORMATS) {
        const std::u32string* t = c.text(id);
        if (!t) continue;
        auto exception = FORMAT_EXCEPTIONS.find({c.row.code, id});
        const std::vector<std::string>& expected = exception != FORMAT_EXCEPTIONS.end() ? exception->second : english;
        const std::vector<std::string> found = findConversions(*t);
        if (found != expected)
            c.report(id, rule, "conversions " + joined(found) + " where the format needs " + joined(expected) + " in this order");
    }
}

// The rule that each row's line lines up with the ID table runs first and
// fills byId; it is not in the table.
void alignRow(RowCheck& c) {
    c.byId.assign(c.idCount, nullptr);
    const int lines = static_cast<int>(c.row.entries.size());
    for (int i = 0; i < lines; ++i) {
        const TextEntry& e = c.row.entries[i];
        if (i >= c.idCount) {
            c.findings.push_back({c.row.file, e.line, -1, "row-lines", "extra line: the row has " +
                                  std::to_string(c.idCount) + " texts"});
            continue;
        }
        const int known = static_cast<int>(c.ids.entries.size());
        const std::string& name = i < known ? c.ids.entries[i].name : std::string();
        if (e.name != name) {
            c.findings.push_back({c.row.file, e.line, i, "row-lines",
                                  "name " + e.name + " where ID " + std::to_string(i) + " is " +
                                      (name.empty() ? std::string("not in the ID table") : name)});
            continue;
        }
        c.byId[i] = &e;
    }
    if (lines < c.idCount)
        c.findings.push_back({c.row.file, 0, -1, "row-lines",
                              "the texts of IDs " + std::to_string(lines) + " to " + std::to_string(c.idCount - 1) + " are missing"});
}

struct RowRule {
    const char* name;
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
        if (ENGLISH_FORMATS.count(id)) return;  // the conversions rule
        const bool sign = ENGLISH_PERCENT_SIGNS.count(id) != 0;
        if (sign && !contains(t, U'%')) c.report(id, rule, "must hold a percent sign");
        if (!sign && contains(t, U'%')) c.report(id, rule, "holds '%' but is neither a format nor a text with a percent sign");
    });
}

void checkBars(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        const bool bar = ENGLISH_BARS.count(id) != 0;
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
        colourCodes(t, codes);  // the form is the colour-form rule's
        for (const std::u32string& code : codes)
            if (!ENGLISH_COLOURS.count(code)) c.report(id, rule, "colour {" + toUtf8(code) + "} is none of ffff00, 804000, ff0000, 000001");
    });
}

void checkIcons(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        std::set<char32_t> icons;
        for (char32_t ch : t)
            if (ch >= 0x01 && ch <= 0x10) icons.insert(ch);
        auto use = ENGLISH_ICONS.find(id);
        if (use == ENGLISH_ICONS.end()) {
            if (!icons.empty()) c.report(id, rule, "may hold no icon character (found " + hexCode(*icons.begin()) + ")");
            return;
        }
        if (icons != std::set<char32_t>{use->second.icon}) {
            c.report(id, rule, "must hold the icon " + hexCode(use->second.icon) + " and no other");
            return;
        }
        const int spaces = use->second.spaces;
        if (spaces == 0) return;
        // The icon at one end, then exactly that many spaces before the word.
        const std::u32string gap(spaces, U' ');
        const bool before = t.size() > static_cast<size_t>(spaces) + 1 && t.front() == use->second.icon &&
                            t.compare(1, spaces, gap) == 0 && t[spaces + 1] != U' ';
        const bool after = t.size() > static_cast<size_t>(spaces) + 1 && t.back() == use->second.icon &&
                           t.compare(t.size() - 1 - spaces, spaces, gap) == 0 && t[t.size() - 2 - spaces] != U' ';
        if (!before && !after)
            c.report(id, rule, "the icon stands at one end, " + std::to_string(spaces) + " space(s) from the word");
    });
}

void checkRepertoire(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (char32_t ch : t) {
            if (ch < 0x7F) continue;
            auto allowed = ENGLISH_NON_ASCII.find(ch);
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

std::vector<Finding> runRowRules(const IdTable& ids, const RowFile& row, int idCount, bool english) {
    std::vector<Finding> findings;
    RowCheck check{ids, row, idCount, {}, findings};
    alignRow(check);
    for (const RowRule& r : ROW_RULES) r.check(check, r.name);
    if (english)
        for (const RowRule& r : ENGLISH_RULES) r.check(check, r.name);
    return findings;
}

}  // namespace

std::vector<Finding> validateIdTable(const IdTable& ids, int idCount) {
    std::vector<Finding> findings;
    for (const IdRule& r : ID_RULES) r.check(ids, idCount, r.name, findings);
    return findings;
}

std::vector<Finding> validateRow(const IdTable& ids, const RowFile& row, int idCount) {
    return runRowRules(ids, row, idCount, false);
}

std::vector<Finding> validateEnglishRow(const IdTable& ids, const RowFile& row, int idCount) {
    return runRowRules(ids, row, idCount, true);
}

std::vector<std::string> findConversions(const std::u32string& text) {
    std::vector<std::string> found;
    const std::u32string flags = U"-+ #0";
    const std::u32string lengths = U"hlLqjzt";
    const std::u32string kinds = U"diouxXeEfFgGaAcspn";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'%') continue;
        if (i + 1 < text.size() && text[i + 1] == U'%') {
            ++i;
            continue;
        }
        size_t p = i + 1;
        while (p < text.size() && flags.find(text[p]) != std::u32string::npos) ++p;
        while (p < text.size() && ((text[p] >= U'0' && text[p] <= U'9') || text[p] == U'*')) ++p;
        if (p < text.size() && text[p] == U'.') {
            ++p;
            while (p < text.size() && ((text[p] >= U'0' && text[p] <= U'9') || text[p] == U'*')) ++p;
        }
        while (p < text.size() && lengths.find(text[p]) != std::u32string::npos) ++p;
        if (p < text.size() && kinds.find(text[p]) != std::u32string::npos) ++p;
        found.push_back(toUtf8(text.substr(i, p - i)));
        i = p - 1;
    }
    return found;
}

}  // namespace langgen
