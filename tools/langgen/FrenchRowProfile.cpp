// The French row: where its texts differ from English, its characters, key
// names, quoted texts, length ceilings and typography.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

constexpr char32_t NBSP = 0xA0;
constexpr char32_t OPEN_QUOTE = 0xAB;
constexpr char32_t CLOSE_QUOTE = 0xBB;

// Above ASCII, every code point from 0xC0 up counts as a letter, bar the signs × and ÷. That takes
// in œ (0x153), while », °, § and ² lie below 0xC0, so a mark right after one of them is not
// reported for lacking its no-break space.
bool isLetterOrDigit(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != NBSP);
}

bool isMark(char32_t c) { return c == U':' || c == U'?' || c == U'!' || c == U'%'; }

// The character before position i, colour codes skipped; 0 at the start.
char32_t before(const std::u32string& t, size_t i) {
    while (i > 0) {
        // A colour code is nine characters, from 0x1E to '}'. With a three-letter word, a code and
        // then a mark at 12, t[11] is '}' and t[3] is 0x1E, so i drops to 3 and t[2], the word's
        // last letter, is returned. Testing i >= 9 first keeps i - 9 from wrapping round.
        if (i >= 9 && t[i - 1] == U'}' && t[i - 9] == 0x1E) {
            i -= 9;
            continue;
        }
        return t[i - 1];
    }
    return 0;
}

// Whether the mark at i is punctuation: "http://", "12:30" and conversions are not.
bool isPunctuation(const std::u32string& t, size_t i) {
    const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
    const char32_t afterNext = i + 2 < t.size() ? t[i + 2] : 0;
    // Tells "%.1lf" from a sentence that ends in "%.": only a digit after the full stop makes it a
    // conversion.
    const bool precision = next == U'.' && afterNext >= U'0' && afterNext <= U'9';
    if (t[i] == U'%' && (isLetterOrDigit(next) || precision || next == U'-')) return false;
    return next == 0 || next == U' ' || next == NBSP || next == U'|' || next == U'.' || next == U',' ||
           next == U')' || next == CLOSE_QUOTE || next == 0x1E || isMark(next);
}

// IDs where a plain space stands before a mark.
const std::set<int> PLAIN_SPACE_BEFORE_MARK = {1587};

// A no-break space before ':' '?' '!' '%' that follow a word (the first mark
// of a run), and nowhere else but inside « ».
void checkNoBreakSpaces(const RowCheck& c, const char* rule) {
    // Each return below leaves only the lambda, so a text gives at most one report here and a
    // second slip shows once the first is corrected.
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == NBSP) {
                // The direct neighbours are read here, without skipping colour codes, so a
                // no-break space has to touch its mark or quotation sign.
                const char32_t next = i + 1 < t.size() ? t[i + 1] : 0;
                const char32_t prev = i > 0 ? t[i - 1] : 0;
                if (!isMark(next) && prev != OPEN_QUOTE && next != CLOSE_QUOTE) {
                    c.report(id, rule, "a no-break space stands only before ':' '?' '!' '%' and inside \u00AB \u00BB");
                    return;
                }
                continue;
            }
            if (!isMark(t[i]) || !isPunctuation(t, i)) continue;
            // Colour codes are skipped so that a mark after a highlighted word is judged by the
            // word's last letter and not by the code's '}'. A no-break space raises no report
            // below, nor does 0, for a mark that opens the text, as in the key name ": /".
            const char32_t prev = before(t, i);
            if (isMark(prev)) continue;  // only the first mark of a run
            if (prev == U' ' && !PLAIN_SPACE_BEFORE_MARK.count(id)) {
                c.report(id, rule, std::string("a plain space before '") + static_cast<char>(t[i]) +
                                       "': the row puts a no-break space (\\u{A0}) there");
                return;
            }
            // "20%" at the end of a text is caught here: nothing follows the '%', so it is
            // punctuation, and prev is '0'.
            if (isLetterOrDigit(prev) || prev == U')') {
                c.report(id, rule, std::string("no no-break space (\\u{A0}) before '") + static_cast<char>(t[i]) + "'");
                return;
            }
        }
    });
}

// « and » in pairs with a no-break space inside; no straight double quote.
void checkQuotationMarks(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (t.find(U'"') != std::u32string::npos) {
            c.report(id, rule, "a straight double quote: the row quotes with \u00AB \u00BB");
            return;
        }
        // Quotations still open. Nested pairs take it above 1 and pass; a » without a « before it
        // takes it to -1 and is reported at once, even if a « follows later.
        int open = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == OPEN_QUOTE) {
                ++open;
                if (i + 1 >= t.size() || t[i + 1] != NBSP) {
                    c.report(id, rule, "\u00AB is followed by a no-break space");
                    return;
                }
            } else if (t[i] == CLOSE_QUOTE) {
                --open;
                if (open < 0 || i == 0 || t[i - 1] != NBSP) {
                    c.report(id, rule, "\u00BB closes a quotation after a no-break space");
                    return;
                }
            }
        }
        if (open != 0) c.report(id, rule, "\u00AB without its \u00BB");
    });
}

// Adds first to last, both included, to its own copy of more, so nested calls join several spans
// and loose IDs into one set. range(867, 873, {0}) gives eight IDs.
std::set<int> range(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

RowProfile makeFrench() {
    RowProfile p;
    p.code = "fr";
    const std::u32string identity[7] = {U"Fran\u00E7ais", U"fr", U"1252", U"LTR", U"Yes", U" ", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // Letters stand anywhere; symbols only where the row or its typography
    // puts them. The a with acute is that of a proper name kept as in English.
    for (char32_t letter : U"\u00C0\u00C7\u00C9\u00CA\u00CE\u00DB\u00E0\u00E2\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF"
                           U"\u00F4\u00F9\u00FB\u00E3\u00ED\u00E6\u0153\u00E1")
        if (letter) p.characters.push_back({letter, {}});
    // An empty set of IDs sets no limit on where a character stands, so the place of these three
    // is left to checkNoBreakSpaces and checkQuotationMarks.
    p.characters.push_back({NBSP, {}});  // placed by the typography
    p.characters.push_back({OPEN_QUOTE, {}});
    p.characters.push_back({CLOSE_QUOTE, {}});
    // § belongs to key name 66, ° to the quoted text 684 and ² to key name 54. Moving such a
    // symbol to another text means changing its ID here too.
    p.characters.push_back({0xA7, {66}});    // §
    p.characters.push_back({0xA9, {852}});   // ©
    p.characters.push_back({0xB0, {684}});   // °
    p.characters.push_back({0xB2, {54}});    // ²
    p.characters.push_back({0x2013, {721}});  // en dash

    // Unlike in the Dutch and German rows, 867 to 873 are empty here and the "--" texts in
    // p.quoted start at 874. The two spans must not overlap.
    p.empty = range(1064, 1077, range(1150, 1229, range(1588, 1602, range(867, 873, {0, 8, 9, 10, 11, 12, 463, 604, 605, 1579}))));

    p.barCounts = {{690, 1}, {1324, 0}, {1346, 0}, {1559, 2}};
    for (int id : {765, 767, 769, 771, 807, 809, 811, 1238, 1269, 1272, 1279, 1289, 1344, 1393, 1396, 1521, 1523, 1532,
                   1552, 1561, 1567, 1568})
        p.barCounts[id] = 1;

    p.colours = {{1339, {U"ffff00", U"000001"}}, {1436, {U"ffff00", U"000001"}}};
    p.spaceQuirks = {{732, SpaceQuirk::ENDS}};
    p.percentSigns = {53, 781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    p.keyNames = {
        {14, U"\u00C9CHAP"}, {25, U")"}, {29, U"A"}, {30, U"Z"}, {39, U"^"}, {40, U"$"},
        {41, U"ENTR\u00C9E"}, {43, U"Q"}, {52, U"M"}, {53, U"%"}, {54, U"\u00B2"}, {56, U"*"},
        {57, U"W"}, {63, U",\u00A0?"}, {64, U"; ."}, {65, U": /"}, {66, U"! \u00A7"},
        {68, U"* PAV\u00C9NUM"}, {70, U"ESPACE"}, {84, U"7 PAV\u00C9NUM"}, {85, U"8 PAV\u00C9NUM"},
        {86, U"9 PAV\u00C9NUM"}, {87, U"- PAV\u00C9NUM"}, {88, U"4 PAV\u00C9NUM"}, {89, U"5 PAV\u00C9NUM"},
        {90, U"6 PAV\u00C9NUM"}, {91, U"+ PAV\u00C9NUM"}, {92, U"1 PAV\u00C9NUM"}, {93, U"2 PAV\u00C9NUM"},
        {94, U"3 PAV\u00C9NUM"}, {95, U"0 PAV\u00C9NUM"}, {97, U"< >"}, {107, U"YEN"}, {108, U"ABNT C2"},
        {119, U"ENTR\u00C9EPAV"}, {129, U"/ PAV\u00C9NUM"},
    };
    // The digits, "=", the letters but Q W A Z M, F1 to F15, the arrows, and
    // the English names the row keeps.
    p.keyNamesAsEnglish = range(15, 24, range(72, 81, range(98, 102, {26, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 46,
                                                                      47, 48, 49, 50, 51, 58, 59, 60, 61, 62, 134, 136,
                                                                      137, 139, 103, 121, 127, 157})));

    // 470 and 600 have a no-break space before '!' and ':', and 781 before '%', as
    // checkNoBreakSpaces demands. The '%' of "%s" or "%.1lf" starts a conversion and needs none.
    p.quoted = {
        {452, U"Suivant  \x0A"},
        {453, U"\x02  Annuler"},
        {470, U"Bonjour, %s\u00A0!"},
        {473, U"Sauver le Monde"},
        {493, U"Options avanc\u00E9es"},
        {600, U"Moyenne d'images par seconde\u00A0: %.1lf"},
        {647, U"Il vous faut au moins la version %s du jeu (vous avez la %.2lf)."},
        {684, U"Tentative n\u00B0%d\u00A0: pas de r\u00E9ponse."},
        {747, U"D\u00E9bloqu\u00E9\u00A0: %d/%d"},
        {781, U"Motif rare. Augmente les d\u00E9g\u00E2ts de 20\u00A0% (en solo uniquement)."},
        {866, U"Quilvane (Fran\u00E7ais)"},
        {1438, U"Chapitre %d"},
        {1439, U"Vague %d"},
    };
    for (int id = 874; id <= 885; ++id) p.quoted[id] = U"--";

    // The set on the career row, 824 to 849, is exactly the two medal spans joined. They have
    // lower figures of their own, 57 and 80 against 140, so a change to the medal IDs touches all
    // three rows.
    p.ceilings = {
        {"key names", 12, 201, 13, true, {}},
        {"country names", 202, 442, 43, true, {}},
        {"common words", 443, 463, 12, true, {}},
        {"front end and options texts", 464, 519, 83, true, {}},
        {"controls texts", 520, 560, 74, true, {}},
        {"game mode, network wizard and test texts", 561, 614, 81, true, {}},
        {"score, upload, help and error report texts", 615, 644, 68, true, {}},
        {"network game and matchmaking texts", 645, 690, 84, true, {}},
        {"solo game, customization and story intro texts", 691, 736, 92, true, {}},
        {"career, unlockable and statistics texts", 737, 849, 140, true, range(824, 849)},
        {"medal names", 824, 836, 57, true, {}},
        {"medal hints", 837, 849, 80, true, {}},
        {"in-game names and HUD texts", 1064, 1149, 34, true, {}},
        {"story lines", 1230, 1437, 147, false, {}},
        {"chapter, wave and result titles", 1438, 1516, 48, true, {}},
        {"speech bubbles", 1517, 1554, 65, false, {}},
        {"tips", 1555, 1570, 90, false, {}},
        {"mobile, control method, description and lobby texts", 1571, 1644, 453, false, {}},
    };
    // The first two checks meet on the space inside « »: one allows it, the other demands it. A
    // change to how quotations are spaced has to be made in both.
    p.typography = {
        {"no-break-spaces", checkNoBreakSpaces},
        {"quotation-marks", checkQuotationMarks},
        {"capitals", checkCapitalKeyNames},
    };
    return p;
}

}  // namespace

// The profile is built on the first call and lives until the program ends, so callers may keep the
// reference. Threads that arrive during that first call wait for it to finish.
const RowProfile& frenchRowProfile() {
    static const RowProfile profile = makeFrench();
    return profile;
}

}  // namespace langgen
