// The Czech row: where its texts differ from English, its characters, key
// names, quoted texts and typography. Its letters come from code page 1250.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

constexpr char32_t CZECH_EN_DASH = 0x2013;
constexpr char32_t CZECH_OPEN_QUOTE = 0x201E;   // „
constexpr char32_t CZECH_CLOSE_QUOTE = 0x201C;  // “

bool isCzechDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Quotations open with „ and close with “, in pairs; never a straight '"'.
void checkCzechQuotes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (t.find(U'"') != std::u32string::npos) {
            c.report(id, rule, "a straight double quote: the row quotes with \u201E \u201C");
            return;
        }
        int open = 0;
        for (char32_t ch : t) {
            if (ch == CZECH_OPEN_QUOTE) {
                if (++open > 1) break;
            } else if (ch == CZECH_CLOSE_QUOTE && --open < 0) {
                break;
            }
        }
        if (open != 0) c.report(id, rule, "\u201E and \u201C stand in pairs, \u201E first");
    });
}

// A dash is an en dash with a space each side; a hyphen between spaces is not one.
void checkCzechDashes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            const bool spacedBefore = i > 0 && t[i - 1] == U' ';
            const bool spacedAfter = i + 1 < t.size() && t[i + 1] == U' ';
            if (t[i] == CZECH_EN_DASH && !(spacedBefore && spacedAfter)) {
                c.report(id, rule, "an en dash stands with a space each side");
                return;
            }
            if (t[i] == U'-' && spacedBefore && spacedAfter) {
                c.report(id, rule, "a hyphen between spaces: a dash is an en dash (\u2013)");
                return;
            }
        }
    });
}

// Whether the mark at i ends a word or a sentence: ":(" and "http://" are no marks.
bool closesCzechSentence(const std::u32string& t, size_t i) {
    const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
    return next == 0 || next == U' ' || next == U'|' || next == 0x1E || next == CZECH_CLOSE_QUOTE || next == U')' ||
           next == U'.' || next == U',' || next == U'!' || next == U'?';
}

// An ellipsis is three full stops; no space before ':' '?' '!'; a percent
// sign stands a space after its number.
void checkCzechMarks(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size();) {
            size_t run = 0;
            while (i + run < t.size() && t[i + run] == U'.') ++run;
            if (run == 2 || run > 3) {
                c.report(id, rule, std::to_string(run) + " full stops in a row: an ellipsis is three");
                return;
            }
            i += run ? run : 1;
        }
        for (size_t i = 1; i < t.size(); ++i) {
            const char32_t mark = t[i];
            if ((mark == U':' || mark == U'?' || mark == U'!') && t[i - 1] == U' ' && closesCzechSentence(t, i)) {
                c.report(id, rule, std::string("a space before '") + static_cast<char>(mark) + "'");
                return;
            }
        }
    });
    c.forEach([&](int id, const std::u32string& t) {
        if (!c.profile->percentSigns.count(id)) return;
        for (size_t i = 1; i < t.size(); ++i)
            if (t[i] == U'%' && isCzechDigit(t[i - 1])) {
                c.report(id, rule, "a space (U+0020) stands between a number and its percent sign");
                return;
            }
    });
}

std::set<int> czechSpan(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

RowProfile makeCzech() {
    RowProfile p;
    p.code = "cs";
    const std::u32string identity[7] = {U"\u010Ce\u0161tina", U"cs", U"1250", U"LTR", U"No", U" ", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // Á Í Ó Ú á é í ó ú ý Č č Ď ď Ě ě ň Ř ř Š š ť Ů ů Ž ž, then the symbols.
    for (char32_t letter : U"\u00C1\u00CD\u00D3\u00DA\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD\u010C\u010D\u010E\u010F"
                           U"\u011A\u011B\u0148\u0158\u0159\u0160\u0161\u0165\u016E\u016F\u017D\u017E")
        if (letter) p.characters.push_back({letter, {}});
    p.characters.push_back({CZECH_EN_DASH, {}});
    p.characters.push_back({CZECH_OPEN_QUOTE, {}});
    p.characters.push_back({CZECH_CLOSE_QUOTE, {}});
    p.characters.push_back({0xA9, {852}});  // ©

    // English's empty texts, the reserved IDs and the sixteen lobby texts.
    p.empty = czechSpan(1064, 1077, czechSpan(1150, 1229, czechSpan(1588, 1602, czechSpan(1629, 1644,
              {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579}))));

    // The restart notice is one line; the message box wraps it.
    p.barCounts = {{561, 0}};
    p.percentSigns = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};
    // The two lobby formats are empty.
    p.conversions = {{1640, {}}, {1641, {}}};

    p.keyNames = {
        {13, U"NEZN\u00C1M\u00C1"},        {67, U"Prav\u00FD Shift"},        {70, U"Mezern\u00EDk"},
        {109, U"Num ="},                   {120, U"Prav\u00FD Ctrl"},        {131, U"Prav\u00FD Alt"},
        {143, U"Lev\u00E9 tl. Windows"},   {144, U"Prav\u00E9 tl. Windows"}, {158, U"JOY NAHORU"},
        {159, U"JOY DOL\u016E"},           {160, U"JOY VLEVO"},              {161, U"JOY VPRAVO"},
        {194, U"MY\u0160 NAHORU"},         {195, U"MY\u0160 DOL\u016E"},     {196, U"MY\u0160 VLEVO"},
        {197, U"MY\u0160 VPRAVO"},
    };
    for (int n = 0; n <= 31; ++n) {
        std::u32string name = U"JOY TL. ";
        for (char digit : std::to_string(n)) name += static_cast<char32_t>(digit);
        p.keyNames[162 + n] = name;
    }
    for (int n = 0; n <= 3; ++n) p.keyNames[198 + n] = U"TL. MY\u0160I " + std::u32string(1, U'0' + n);
    // Every other key keeps its English name.
    for (int id = 14; id <= 157; ++id)
        if (!p.keyNames.count(id)) p.keyNamesAsEnglish.insert(id);

    p.quoted = {
        {446, U"OK"},
        {1438, U"%d. kapitola"},
    };
    // No translator is credited: every localisation slot holds "--".
    for (int id = 866; id <= 885; ++id) p.quoted[id] = U"--";
    p.fragments = {{852, {U" a "}}};

    p.typography = {
        {"quotation-marks", checkCzechQuotes},
        {"dashes", checkCzechDashes},
        {"marks", checkCzechMarks},
    };
    return p;
}

}  // namespace

const RowProfile& czechRowProfile() {
    static const RowProfile profile = makeCzech();
    return profile;
}

}  // namespace langgen
