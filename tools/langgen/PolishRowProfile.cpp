// The Polish row: where its texts differ from English, its characters, key
// names, quoted texts, length ceilings and typography.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

// Both ends belong to the range, and `more` comes by value and is handed back enlarged, so nested
// calls build one union from the innermost set outwards. An ID given twice stays once.
std::set<int> polishRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

// No space before ':' ';' '?' '!'; an emoticon's eyes (":(", ":)") are no mark.
void checkPolishMarks(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        // Starts at 1 because each step looks at t[i - 1]; a mark that opens the text has nothing
        // before it.
        for (size_t i = 1; i < t.size(); ++i) {
            const char32_t m = t[i];
            if ((m != U':' && m != U';' && m != U'!' && m != U'?') || t[i - 1] != U' ') continue;
            // 0 stands for the text's end, so a text that closes with " :" matches no emoticon and
            // is reported.
            const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
            if (m == U':' && (next == U'(' || next == U')')) continue;
            c.report(id, rule, std::string("a space before '") + static_cast<char>(m) + "': the row writes none");
            // Leaves the lambda for this text only: one finding per text, and forEach goes on with
            // the next ID.
            return;
        }
    });
}

// Straight double quotes come in pairs.
void checkPolishQuotes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (std::count(t.begin(), t.end(), U'"') % 2 != 0) c.report(id, rule, "a '\"' without its pair");
    });
}

// Every tip that English opens with "Tip:" opens with "Rada:".
void checkPolishTips(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        // rfind from position 0 tests the prefix alone. The row's prefix includes the space, so
        // "Rada:Unikasz" is reported too.
        if (english.rfind(U"Tip:", 0) == 0 && t.rfind(U"Rada: ", 0) != 0) c.report(id, rule, "a tip begins \"Rada: \"");
    });
}

// The texts that address the player hold a capitalised pronoun.
void checkPolishPronouns(const RowCheck& c, const char* rule) {
    static const std::u32string pronouns[] = {U"Ty", U"Ci", U"Cię", U"Ciebie", U"Tobie", U"Tobą", U"Twój", U"Twoja",
                                              U"Twoje", U"Twoją", U"Twojego", U"Twojej", U"Twoich", U"Twoim", U"Twoimi"};
    // A text in this list that is reworded to hold none of the forms above becomes a finding, so
    // the list has to follow the texts.
    for (int id : {589, 606, 621, 630, 1560, 1613}) {
        const std::u32string* t = c.text(id);
        if (!t) continue;
        bool found = false;
        size_t start = 0;
        while (!found && start < t->size()) {
            size_t end = start;
            // Characters above 0x7F count as part of a word. Otherwise "Twój" would fall apart
            // into "Tw" and "j" and never match.
            while (end < t->size() && (((*t)[end] >= U'A' && (*t)[end] <= U'Z') || ((*t)[end] >= U'a' && (*t)[end] <= U'z') ||
                                       (*t)[end] > 0x7F))
                ++end;
            const std::u32string word = t->substr(start, end - start);
            // Compares whole words and their case: "Cisza" does not pass for "Ci", nor "twoje" for
            // "Twoje".
            found = std::find(std::begin(pronouns), std::end(pronouns), word) != std::end(pronouns);
            // Steps over the separator at `end`. On a separator the word is empty and matches
            // nothing, and this step is what moves the scan on: ", Ci" gives two empty words, then
            // "Ci".
            start = end + 1;
        }
        if (!found) c.report(id, rule, "addresses the player with a capitalised pronoun (Ci, Twój, Twoje ...)");
    }
}

// Translated key names are in sentence case: no small first letter and no
// name all in capitals (the single letters are key names of their own).
void checkPolishKeyCase(const RowCheck& c, const char* rule) {
    // Starts after 13, whose quoted name NIEZNANY is all capitals and would break this rule.
    for (int id = 14; id <= 201; ++id) {
        const std::u32string* t = c.text(id);
        const std::u32string* english = c.english(id);
        // A name equal to the English one is not a translation and keeps its own case. The size
        // test lets the single small letters through and also keeps (*t)[0] below from reading an
        // empty text.
        if (!t || !english || *t == *english || t->size() < 2) continue;
        const auto isLower = [](char32_t ch) {
            // The small Polish letters lie outside a to z and need their own list.
            return (ch >= U'a' && ch <= U'z') || std::u32string(U"\u00F3\u0105\u0107\u0119\u0142\u0144\u015B\u017A\u017C").find(ch) != std::u32string::npos;
        };
        if (isLower((*t)[0]) || std::none_of(t->begin(), t->end(), isLower))
            c.report(id, rule, "a translated key name is in sentence case");
    }
}

// Fields left unset here, such as colours, iconGaps and conversions, stay empty: the row claims no
// difference from English in them.
RowProfile makePolish() {
    RowProfile p;
    p.code = "pl";
    // Index i holds ID i + 1, so "1250" is the text of ID 3, which RowCheck::codePage reads as a
    // number.
    const std::u32string identity[7] = {U"polski", U"pl", U"1250", U"LTR", U"No", U" ", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // The Polish letters stand anywhere (never a capital N with acute); the
    // copyright sign only in the legal line.
    for (char32_t letter : U"\u00D3\u00F3\u0104\u0105\u0106\u0107\u0118\u0119\u0141\u0142\u0144\u015A\u015B\u0179\u017A"
                           U"\u017B\u017C")
        if (letter) p.characters.push_back({letter, {}});
    p.characters.push_back({0xA9, {852}});

    // As English: the placeholders, DIK_NONE, the network placeholders and
    // the reserved IDs.
    p.empty = polishRange(1064, 1077, polishRange(1150, 1229, polishRange(1588, 1602, {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579})));

    // The one bar is the '|' in the quoted text of 1561 below; the two change together.
    p.barCounts = {{1561, 1}};
    // The quoted text of 484 below ends in this same space, so trimming one means changing the
    // other.
    p.spaceQuirks = {{484, SpaceQuirk::ENDS}, {640, SpaceQuirk::ENDS}, {1549, SpaceQuirk::DOUBLED}};
    p.percentSigns = {755, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    // The letters of the main block in lower case.
    const char32_t letterKeys[][2] = {{29, U'q'}, {30, U'w'}, {31, U'e'}, {32, U'r'}, {33, U't'}, {34, U'y'}, {35, U'u'},
                                      {36, U'i'}, {37, U'o'}, {38, U'p'}, {43, U'a'}, {44, U's'}, {45, U'd'}, {46, U'f'},
                                      {47, U'g'}, {48, U'h'}, {49, U'j'}, {50, U'k'}, {51, U'l'}, {57, U'z'}, {58, U'x'},
                                      {59, U'c'}, {60, U'v'}, {61, U'b'}, {62, U'n'}, {63, U'm'}};
    // The IDs are held as char32_t only to share an array with the letters, hence the cast back to
    // int.
    for (const auto& key : letterKeys) p.keyNames[static_cast<int>(key[0])] = std::u32string(1, key[1]);
    // These IDs stay out of keyNamesAsEnglish below: 67, 68 and 70 fall between its ranges 64 to
    // 66 and 71 to 86, where only 69 keeps the English name.
    const std::pair<int, std::u32string> named[] = {
        {13, U"NIEZNANY"}, {67, U"Prawy Shift"}, {68, U"Num *"}, {70, U"Spacja"}, {87, U"Num -"}, {91, U"Num +"},
        {97, U"\\ (obok lewego Shift)"}, {120, U"Prawy Control"}, {128, U"Num ,"}, {130, U"PrintScreen"},
        {131, U"Prawy Alt"}, {143, U"Lewy Windows"}, {158, U"Joystick w g\u00F3r\u0119"},
        {159, U"Joystick w d\u00F3\u0142"}, {160, U"Joystick w lewo"}, {161, U"Joystick w prawo"},
        {194, U"Mysz w g\u00F3r\u0119"}, {195, U"Mysz w d\u00F3\u0142"}, {196, U"Mysz w lewo"}, {197, U"Mysz w prawo"},
        {198, U"Lewy przycisk myszy"}, {199, U"Prawy przycisk myszy"}, {200, U"\u015Arodkowy przycisk myszy"},
        {201, U"Czwarty przycisk myszy"},
    };
    for (const auto& [id, name] : named) p.keyNames[id] = name;
    // Fills 162 to 193, between the joystick directions and the mouse names: button 31 gives ID
    // 193, "Guzik joysticka 31".
    for (int button = 0; button < 32; ++button) {
        const std::string digits = std::to_string(button);
        p.keyNames[162 + button] = U"Guzik joysticka " + std::u32string(digits.begin(), digits.end());
    }
    // DIK_NONE, the digits and punctuation, the common English names, F1 to
    // F15, the keypad's digits, the arrows and the rare keys the row keeps.
    p.keyNamesAsEnglish = polishRange(14, 28, polishRange(39, 42, polishRange(52, 56, polishRange(64, 66, polishRange(
                                      71, 86, polishRange(88, 90, polishRange(92, 96, polishRange(98, 108, polishRange(
                                      110, 112, polishRange(114, 116, polishRange(132, 142, {12, 69, 118, 119, 129, 145})))))))))));

    p.quoted = {
        {452, U"Dalej  \x0A"},
        {453, U"\x02  Anuluj"},
        {470, U"Witaj, %s!"},
        {484, U"Autostrza\u0142 satelit\u00F3w "},
        {500, U"Synchronizacja pionowa"},
        {600, U"\u015Arednia liczba klatek na sekund\u0119: %.1lf"},
        {602, U"Potrzeba co najmniej %.1lf klatek na sekund\u0119."},
        {603, U"Ustawienia sieci"},
        {657, U"Gracz '%s' do\u0142\u0105czy\u0142 do gry."},
        {747, U"Odblokowa\u0142e\u015B %d z %d"},
        {781, U"Unikatowy wz\u00F3r graficzny. Zwi\u0119ksza obra\u017Cenia o 20% (tylko w samodzielnych misjach)."},
        {866, U"Quilvane (polski)"},
        {1141, U"Przegl\u0105d misji"},
        {1438, U"Rozdzia\u0142 %d"},
        {1439, U"Fala %d"},
        {1561, U"Rada: Unikasz przegrzania broni|obserwuj\u0105c wska\u017Anik w lewym g\u00F3rnym rogu."},
    };
    // Has to come after the assignment to p.quoted, which replaces the whole map.
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";
    p.fragments = {
        {755, {U"Pokazuje % obra\u017Ce\u0144"}},
        {797, {U"+10% do punktacji"}},
        {799, {U"+10% do punktacji"}},
        {801, {U"+10% do punktacji"}},
        {803, {U"+20% do punktacji"}},
    };

    // A text is measured by its longest line: tip 1561 counts 40 characters, its second line,
    // against 77. The medals, 824 to 849, are excepted from the career family so that their own
    // lower ceilings apply instead of 94. No family covers 1150 to 1229, which are all listed as
    // empty.
    p.ceilings = {
        {"key names", 12, 201, 33, true, {}},
        {"country names", 202, 442, 46, true, {}},
        {"common words", 443, 463, 15, true, {}},
        {"front end and options texts", 464, 519, 61, true, {}},
        {"controls texts", 520, 560, 61, true, {}},
        {"game mode, network wizard and test texts", 561, 614, 65, true, {}},
        {"score, upload, help and error report texts", 615, 644, 74, true, {}},
        {"network game and matchmaking texts", 645, 690, 60, true, {}},
        {"solo game, customization and story intro texts", 691, 736, 72, true, {}},
        {"career, unlockable and statistics texts", 737, 849, 94, true, polishRange(824, 849)},
        {"medal names", 824, 836, 53, true, {}},
        {"medal hints", 837, 849, 58, true, {}},
        {"title and credits texts", 850, 1063, 57, true, {}},
        {"in-game names and HUD texts", 1064, 1149, 32, true, {}},
        {"story lines", 1230, 1437, 124, false, {}},
        {"chapter, wave and result titles", 1438, 1516, 39, true, {}},
        {"speech bubbles", 1517, 1554, 40, false, {}},
        {"tips", 1555, 1570, 77, false, {}},
        {"mobile, control method, description and lobby texts", 1571, 1644, 357, false, {}},
    };
    // A check takes part only through this table, and its name here is the `rule` its findings
    // carry.
    p.typography = {
        {"marks", checkPolishMarks},
        {"quotation-marks", checkPolishQuotes},
        {"tips", checkPolishTips},
        {"pronouns", checkPolishPronouns},
        {"key-case", checkPolishKeyCase},
    };
    return p;
}

}  // namespace

const RowProfile& polishRowProfile() {
    // Built on the first call and kept until the program ends, so findRowProfile can hand out its
    // address.
    static const RowProfile profile = makePolish();
    return profile;
}

}  // namespace langgen
