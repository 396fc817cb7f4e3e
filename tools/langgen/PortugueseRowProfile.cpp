// The Portuguese row: where its texts differ from English, its characters, key
// names, quoted texts and typography. The width checks guard its lengths.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

std::set<int> portugueseRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

// No space before ':' '?' '!'; an emoticon's eyes (":(", ":)") are no mark.
void checkPortugueseMarks(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 1; i < t.size(); ++i) {
            const char32_t m = t[i];
            if ((m != U':' && m != U'!' && m != U'?') || t[i - 1] != U' ') continue;
            const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
            if (m == U':' && (next == U'(' || next == U')')) continue;
            c.report(id, rule, std::string("a space before '") + static_cast<char>(m) + "': the row writes none");
            return;
        }
    });
}

// Straight double quotes come in pairs.
void checkPortugueseQuotes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (std::count(t.begin(), t.end(), U'"') % 2 != 0) c.report(id, rule, "a '\"' without its pair");
    });
}

RowProfile makePortuguese() {
    RowProfile p;
    p.code = "pt";
    // One character separates both thousands and tenths: no number shows both.
    const std::u32string identity[7] = {U"Portugu\u00EAs", U"pt", U"1252", U"LTR", U"Yes", U".", U"."};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // The letters stand anywhere; the copyright sign only in the legal line.
    for (char32_t letter : U"\u00C1\u00C3\u00C7\u00C9\u00D3\u00E0\u00E1\u00E2\u00E3\u00E7\u00E9\u00EA\u00ED\u00F3\u00F4"
                           U"\u00F5\u00FA")
        if (letter) p.characters.push_back({letter, {}});
    p.characters.push_back({0xA9, {852}});

    // As English: the placeholders, DIK_NONE, the network placeholders and
    // the reserved IDs.
    p.empty = portugueseRange(1064, 1077, portugueseRange(1150, 1229, portugueseRange(1588, 1602, {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579})));

    // One space between an icon and its word where English has two.
    p.iconGaps = {{451, 1}, {452, 1}, {453, 1}, {455, 1}, {456, 1}};
    p.percentSigns = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    // Every key name is the English one but the space bar's.
    p.keyNames = {{70, U"Espa\u00E7o"}};
    p.keyNamesAsEnglish = portugueseRange(13, 201);
    p.keyNamesAsEnglish.erase(70);

    p.quoted = {
        {866, U"Quilvane (Portugu\u00EAs)"},
    };
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";

    p.typography = {
        {"marks", checkPortugueseMarks},
        {"quotation-marks", checkPortugueseQuotes},
    };
    return p;
}

}  // namespace

const RowProfile& portugueseRowProfile() {
    static const RowProfile profile = makePortuguese();
    return profile;
}

}  // namespace langgen
