// The Dutch row: where its texts differ from English, its characters, key
// names (a keyboard with A and Q, Z and W exchanged), quoted texts and
// typography.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

std::set<int> dutchRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

// No space before ':' '?' '!'; an emoticon's eyes (":(", ":)") are no mark.
void checkDutchMarks(const RowCheck& c, const char* rule) {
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

// Straight double quotes come in pairs; an ellipsis is three full stops.
void checkDutchQuotes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (std::count(t.begin(), t.end(), U'"') % 2 != 0) c.report(id, rule, "a '\"' without its pair");
    });
}

// Every tip that English opens with "Tip:" opens with "Tip: " too.
void checkDutchTips(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        if (english.rfind(U"Tip:", 0) == 0 && t.rfind(U"Tip: ", 0) != 0) c.report(id, rule, "a tip begins \"Tip: \"");
    });
}

RowProfile makeDutch() {
    RowProfile p;
    p.code = "nl";
    const std::u32string identity[7] = {U"Nederlands", U"nl", U"1252", U"LTR", U"Yes", U".", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // The accented letters anywhere; the key characters and the copyright
    // sign each in their own text only.
    for (char32_t letter : U"\u00E1\u00E8\u00E9\u00EB\u00EE\u00FC")
        if (letter) p.characters.push_back({letter, {}});
    p.characters.push_back({0xB2, {54}});   // ²
    p.characters.push_back({0xB5, {53}});   // µ
    p.characters.push_back({0xA9, {852}});  // ©

    // As English: the placeholders, DIK_NONE, the network placeholders and
    // the reserved IDs.
    p.empty = dutchRange(1064, 1077, dutchRange(1150, 1229, dutchRange(1588, 1602, {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579})));

    // One space between an icon and its word where English has two.
    p.iconGaps = {{451, 1}, {452, 1}, {453, 1}, {455, 1}, {456, 1}};
    p.percentSigns = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    p.keyNames = {
        {29, U"A"}, {30, U"Z"}, {39, U"^"}, {40, U"$"}, {43, U"Q"}, {52, U"m"}, {53, U"\u00B5"},
        {54, U"\u00B2"}, {57, U"W"}, {63, U"?"}, {64, U"."}, {65, U","}, {66, U"="}, {70, U"Spatiebalk"},
    };
    for (int id = 13; id <= 201; ++id)
        if (!p.keyNames.count(id)) p.keyNamesAsEnglish.insert(id);

    p.quoted = {
        {866, U"Quilvane (Nederlands)"},
    };
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";

    p.typography = {
        {"marks", checkDutchMarks},
        {"quotation-marks", checkDutchQuotes},
        {"tips", checkDutchTips},
    };
    return p;
}

}  // namespace

const RowProfile& dutchRowProfile() {
    static const RowProfile profile = makeDutch();
    return profile;
}

}  // namespace langgen
