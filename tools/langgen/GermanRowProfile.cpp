// The German row: where its texts differ from English, its characters, key
// names, quoted texts, length ceilings and typography.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

bool isGermanLower(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }
bool isGermanUpper(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

// Where a ':' '?' '!' or '%' closes something: the end, a space, a bar, a
// colour code, a quote or a closing parenthesis follow ("http://", ":(" and
// conversions are not marks).
bool closesAt(const std::u32string& t, size_t i) {
    const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
    if (t[i] == U'%') {
        const char32_t afterNext = i + 2 < t.size() ? t[i + 2] : 0;
        const bool precision = next == U'.' && afterNext >= U'0' && afterNext <= U'9';
        return next == 0 || next == U' ' || next == U')' || next == U',' || (next == U'.' && !precision);
    }
    return next == 0 || next == U' ' || next == U'|' || next == 0x1E || next == U'"' || next == U'\'' ||
           next == U')' || next == U'.' || next == U'!' || next == U'?';
}

// No space before ':' '?' '!'; a percent sign right after its number.
void checkMarkSpacing(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 1; i < t.size(); ++i) {
            const char32_t mark = t[i];
            if (mark != U':' && mark != U'?' && mark != U'!' && mark != U'%') continue;
            if (!closesAt(t, i)) continue;
            if (t[i - 1] == U' ') {
                c.report(id, rule, std::string("a space before '") + static_cast<char>(mark) + "'");
                return;
            }
            if (mark == U'%' && !(t[i - 1] >= U'0' && t[i - 1] <= U'9')) {
                c.report(id, rule, "a percent sign stands right after its number");
                return;
            }
        }
    });
}

// Straight double quotes in pairs; an ellipsis is three full stops.
void checkQuotesAndEllipses(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (std::count(t.begin(), t.end(), U'"') % 2 != 0) {
            c.report(id, rule, "a straight double quote without its partner");
            return;
        }
        for (size_t i = 0; i < t.size();) {
            size_t run = 0;
            while (i + run < t.size() && t[i + run] == U'.') ++run;
            if (run == 2 || run > 3) {
                c.report(id, rule, std::to_string(run) + " full stops in a row: an ellipsis is three");
                return;
            }
            i += run ? run : 1;
        }
    });
}

// The alerts, the end title and the translated key names are in capitals.
const std::set<int> CAPITAL_TEXTS = {719, 1132, 1133, 1134};

void checkCapitals(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        const bool keyName = id >= 12 && id <= 201 && t != english;
        if (!keyName && !CAPITAL_TEXTS.count(id)) return;
        if (std::any_of(t.begin(), t.end(), isGermanLower)) c.report(id, rule, "is written in capitals");
    });
}

// Texts that begin with a small letter where English begins with a capital.
const std::set<int> SMALL_STARTS = {724, 746, 747};

char32_t firstLetter(const std::u32string& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == 0x1E && i + 9 <= t.size()) {
            i += 8;
            continue;
        }
        if (isGermanLower(t[i]) || isGermanUpper(t[i])) return t[i];
        if ((t[i] >= U'0' && t[i] <= U'9') || t[i] == U'%') return 0;  // a number or a conversion first
    }
    return 0;
}

void checkSmallStarts(const RowCheck& c, const char* rule) {
    c.forEachWithEnglish([&](int id, const std::u32string& t, const std::u32string& english) {
        if (SMALL_STARTS.count(id)) return;
        if (isGermanLower(firstLetter(t)) && isGermanUpper(firstLetter(english)))
            c.report(id, rule, "begins with a small letter where English begins with a capital");
    });
}

std::set<int> idSpan(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

RowProfile makeGerman() {
    RowProfile p;
    p.code = "de";
    const std::u32string identity[7] = {U"Deutsch", U"de", U"1252", U"LTR", U"Yes", U".", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // The umlauts and sharp s, and the accents of names kept as they are.
    for (char32_t letter : U"\u00C4\u00D6\u00DC\u00DF\u00E4\u00F6\u00FC\u00E1\u00E9\u00E3\u00ED")
        if (letter) p.characters.push_back({letter, {}});
    p.characters.push_back({0xA9, {852}});  // ©

    // English's empty texts and the reserved IDs; DIK_NONE holds a name.
    p.empty = idSpan(1064, 1077, idSpan(1150, 1229, idSpan(1588, 1602, {0, 8, 9, 10, 11, 463, 604, 605, 1579})));

    // Two story lines break one line fewer.
    p.barCounts = {{1326, 0}, {1362, 0}};
    p.spaceQuirks = {{612, SpaceQuirk::ENDS}, {709, SpaceQuirk::ENDS}, {1311, SpaceQuirk::ENDS}, {1436, SpaceQuirk::ENDS}};
    p.percentSigns = {781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    // The legends of the QWERTZ keyboard and the named keys.
    p.keyNames = {
        {14, U"ESC"},      {25, U"ESZETT"},  {26, U"AKZENT"},     {27, U"R\u00DCCKTASTE"}, {34, U"Z"},
        {39, U"\u00DC"},   {40, U"PLUS"},    {42, U"STRG-L"},     {52, U"\u00D6"},         {53, U"\u00C4"},
        {54, U"GRAVIS"},   {55, U"UMSCH-L"}, {56, U"RAUTE"},      {57, U"Y"},              {64, U"KOMMA"},
        {65, U"PUNKT"},    {66, U"BSTRICH"}, {69, U"ALT-L"},      {70, U"LEERTASTE"},      {84, U"NUM7"},
        {85, U"NUM8"},     {86, U"NUM9"},    {88, U"NUM4"},       {89, U"NUM5"},           {90, U"NUM6"},
        {91, U"PLUS"},     {92, U"NUM1"},    {93, U"NUM2"},       {94, U"NUM3"},           {95, U"NUM0"},
        {97, U"SPITZKL"},  {115, U"STOP"},   {120, U"STRG-R"},    {124, U"STOP"},          {143, U"WIN-L"},
    };
    // The digits, the letters but Y and Z, F1 to F15, the arrows, and the
    // twelve English names the row keeps.
    p.keyNamesAsEnglish = idSpan(15, 24, idSpan(29, 33, idSpan(35, 38, idSpan(43, 51, idSpan(58, 63, idSpan(72, 81, idSpan(98, 102,
                          {134, 136, 137, 139, 103, 105, 106, 109, 111, 112, 114, 115, 116, 146, 152, 156})))))));

    p.quoted = {
        {12, U"NICHTS"},
        {451, U"\x09  Zur\u00FCck"},
        {452, U"Weiter  \x0A"},
        {453, U"\x02  Abbrechen"},
        {454, U"Abschlie\u00DFen"},
        {455, U"\x0D  Hilfe"},
        {456, U"\x02  Beenden"},
        {470, U"Hallo %s!"},
        {600, U"Durchschnittliche Bildrate pro Sekunde: %.1lf fps"},
        {624, U"Fehler %d ist aufgetreten."},
        {649, U"Verbunden mit %s"},
        {658, U"Spieler '%s' hat das Spiel verlassen."},
        {674, U"Verbunden mit %s"},
        {684, U"%d. Versuch: Keine Antwort."},
        {746, U"\x0E freischalten"},
        {747, U"freigeschaltet: %d/%d"},
        {799, U"Handicap: Extraleben sind abgeschaltet. Wertung +10% (nur neue Missionen)."},
        {838, U"Verliehen f\u00FCr 90% gesammelte M\u00FCnzen in einer Welle"},
        {866, U"Quilvane (Deutsch)"},
        {1132, U"GEFAHRENBEREICH!"},
        {1134, U"\u00DCBERHITZUNG!"},
        {1438, U"Kapitel %d"},
        {1439, U"Welle %d"},
    };
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";

    p.ceilings = {
        {"key names", 12, 201, 13, true, {}},
        {"country names", 202, 442, 44, true, {}},
        {"common words", 443, 463, 17, true, {}},
        {"front end and options texts", 464, 519, 78, true, {}},
        {"controls texts", 520, 560, 68, true, {}},
        {"game mode, network wizard and test texts", 561, 614, 84, true, {}},
        {"score, upload, help and error report texts", 615, 644, 85, true, {}},
        {"network game and matchmaking texts", 645, 690, 84, true, {}},
        {"solo game, customization and story intro texts", 691, 736, 81, true, {}},
        {"career, unlockable and statistics texts", 737, 849, 113, true, idSpan(824, 849)},
        {"medal names", 824, 836, 46, true, {}},
        {"medal hints", 837, 849, 70, true, {}},
        {"in-game names and HUD texts", 1064, 1149, 53, true, {}},
        {"story lines", 1230, 1437, 148, false, {}},
        {"chapter, wave and result titles", 1438, 1516, 38, true, {}},
        {"speech bubbles", 1517, 1554, 53, false, {}},
        {"tips", 1555, 1570, 104, false, {}},
        {"mobile, control method, description and lobby texts", 1571, 1644, 478, false, {}},
    };
    p.typography = {
        {"mark-spacing", checkMarkSpacing},
        {"quotes-and-ellipses", checkQuotesAndEllipses},
        {"capitals", checkCapitals},
        {"small-starts", checkSmallStarts},
    };
    return p;
}

}  // namespace

const RowProfile& germanRowProfile() {
    static const RowProfile profile = makeGerman();
    return profile;
}

}  // namespace langgen
