// The Russian row: where its texts differ from English, its characters, key
// names, quoted texts and typography.
#include <algorithm>
#include <set>
#include <string>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

constexpr char32_t CYRILLIC_SHCHA = 0x429;
constexpr char32_t CYRILLIC_HARD_SIGN = 0x42A;

std::set<int> russianRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

std::u32string russianNumber(int n) {
    std::u32string out;
    for (char digit : std::to_string(n)) out += static_cast<char32_t>(digit);
    return out;
}

// No space before ':' '?' '!' (colour codes between are skipped).
void checkRussianMarkSpacing(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != U':' && t[i] != U'!' && t[i] != U'?') continue;
            size_t p = i;
            while (p >= 9 && t[p - 1] == U'}' && t[p - 9] == 0x1E) p -= 9;
            if (p > 0 && t[p - 1] == U' ') {
                c.report(id, rule, std::string("a space before '") + static_cast<char>(t[i]) + "'");
                return;
            }
        }
    });
}

RowProfile makeRussian() {
    RowProfile p;
    p.code = "ru";
    const std::u32string identity[7] = {U"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A",
                                        U"ru", U"1251", U"LTR", U"No", U",", U"."};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // The capitals but Shcha and the hard sign, the small letters without yo
    // (written as ie), and the copyright sign of the title screen.
    for (char32_t letter = 0x410; letter <= 0x44F; ++letter)
        if (letter != CYRILLIC_SHCHA && letter != CYRILLIC_HARD_SIGN) p.characters.push_back({letter, {}});
    p.characters.push_back({0xA9, {852}});

    p.empty = russianRange(1064, 1077, russianRange(1150, 1229, russianRange(1588, 1602,
              {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579})));

    // The bar of "< > |" is the key's printed character.
    p.barCounts = {{97, 1}};
    p.iconGaps = {{451, 1}, {452, 1}, {453, 1}, {455, 1}, {456, 1}};
    p.percentSigns = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    p.keyNames = {
        {13, U"\u041D\u0415\u0418\u0417\u0412\u0415\u0421\u0422\u041D\u041E"},
        {27, U"backspace"},
        {67, U"\u041F\u0440\u0430\u0432\u044B\u0439 Shift"},
        {69, U"\u041B\u0435\u0432\u044B\u0439 Alt"},
        {70, U"\u041F\u0440\u043E\u0431\u0435\u043B"},
        {97, U"< > |"},
        {131, U"\u041F\u0440\u0430\u0432\u044B\u0439 Alt"},
        {143, U"\u041B\u0435\u0432\u044B\u0439 Windows"},
        {194, U"\u041C\u044B\u0448\u044C \u0432\u0432\u0435\u0440\u0445"},
        {195, U"\u041C\u044B\u0448\u044C \u0432\u043D\u0438\u0437"},
        {196, U"\u041B\u0435\u0432\u0430\u044F \u043A\u043D\u043E\u043F\u043A\u0430 \u043C\u044B\u0448\u0438"},
        {197, U"\u041F\u0440\u0430\u0432\u0430\u044F \u043A\u043D\u043E\u043F\u043A\u0430 \u043C\u044B\u0448\u0438"},
    };
    for (int button = 0; button <= 3; ++button)
        p.keyNames[198 + button] = U"\u041A\u043D\u043E\u043F\u043A\u0430 \u043C\u044B\u0448\u0438 " + russianNumber(button);
    // Every other key keeps its English name, the 43 rare keys included.
    for (int id = 13; id <= 201; ++id)
        if (!p.keyNames.count(id)) p.keyNamesAsEnglish.insert(id);

    p.quoted = {{866, U"Quilvane (\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A)"}};
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";

    // No length figures: the width check guards the screens.
    p.typography = {{"space-before-marks", checkRussianMarkSpacing}};
    return p;
}

}  // namespace

const RowProfile& russianRowProfile() {
    static const RowProfile profile = makeRussian();
    return profile;
}

}  // namespace langgen
