// The Italian row: where its texts differ from English, its characters, key
// names, quoted texts, length ceilings and typography.
#include <algorithm>
#include <set>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

// Starts a colour code of nine characters: this one, then eight such as "{ffff00}".
constexpr char32_t ITALIAN_MARK = 0x1E;

// The set is passed by value, so each nested call extends its own copy; the innermost braces hold
// the loose IDs.
std::set<int> italianRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

// IDs where a space stands before the final '?' or '!'.
const std::set<int> SPACE_BEFORE_FINAL_MARK = {1278, 1535, 1539, 1552};
// IDs whose emoticon follows a space (":(", ":)").
const std::set<int> SPACE_BEFORE_EMOTICON = {1516, 1528};

// D, P and p can also begin an ordinary word after a colon, but the caller lets the result excuse
// a space only for the IDs in SPACE_BEFORE_EMOTICON.
bool isEmoticonMouth(char32_t c) { return c == U'(' || c == U')' || c == U'D' || c == U'P' || c == U'p'; }

// No space before ':' ';' '!' '?', but before the final mark of a few story
// lines and bubbles and an emoticon's eyes. "http://" and "12:30" are no marks.
void checkItalianMarks(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 1; i < t.size(); ++i) {
            const char32_t m = t[i];
            if ((m != U':' && m != U';' && m != U'!' && m != U'?') || t[i - 1] != U' ') continue;
            // True when nothing but '!', '?' and '.' runs from here to the end. In " ?!" the '?'
            // is final, and the '!' was never in question since '?' stands before it. A ':' or ';'
            // is not in the list, so it can't be final.
            const bool final = t.find_first_not_of(U"!?.", i) == std::u32string::npos;
            const bool emoticon = m == U':' && i + 1 < t.size() && isEmoticonMouth(t[i + 1]);
            if (final && SPACE_BEFORE_FINAL_MARK.count(id)) continue;
            // Text 1516, "Sei stato sconfitto! :(", passes here: its ':' at 21 follows a space and
            // has '(' after it. The same ending in an ID outside the set is reported.
            if (emoticon && SPACE_BEFORE_EMOTICON.count(id)) continue;
            c.report(id, rule, std::string("a space before '") + static_cast<char>(m) + "': the row writes none");
            return;
        }
    });
}

// Straight double quotes come in pairs.
void checkItalianQuotes(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (std::count(t.begin(), t.end(), U'"') % 2 != 0) c.report(id, rule, "a '\"' without its pair");
    });
}

// A space just inside a highlight only where the row spaces its highlights.
void checkItalianHighlights(const RowCheck& c, const char* rule) {
    c.forEach([&](int id, const std::u32string& t) {
        if (c.profile->spacedHighlights.count(id)) return;
        // Written as a sum because t.size() - 9 would wrap round for a text shorter than nine
        // characters.
        for (size_t i = 0; i + 9 <= t.size(); ++i) {
            if (t[i] != ITALIAN_MARK) continue;
            const bool opens = t.compare(i + 1, 8, U"{ffff00}") == 0;
            const bool closes = t.compare(i + 1, 8, U"{000001}") == 0;
            // An opening code at 4 fills 4 to 12, so t[13] is the first highlighted character; for
            // a closing code the last one is t[i - 1]. Spaces outside the highlight are not looked
            // at.
            if ((opens && i + 9 < t.size() && t[i + 9] == U' ') || (closes && i > 0 && t[i - 1] == U' ')) {
                c.report(id, rule, "a space just inside a highlight");
                return;
            }
        }
    });
}

// Translated key names are capitals; the five accented letter keys are the
// only lower-case names.
void checkItalianKeyCapitals(const RowCheck& c, const char* rule) {
    // These are the names of keys 26, 39, 52, 53 and 56. One of them alone passes; inside a longer
    // name the same letter is caught by the lower-case test.
    const std::u32string letters = U"\u00E0\u00E8\u00EC\u00F2\u00F9";
    for (int id = 12; id <= 201; ++id) {
        const std::u32string* t = c.text(id);
        const std::u32string* english = c.english(id);
        // A name equal to the English one is passed over, so an English name the row keeps may
        // have small letters.
        if (!t || !english || *t == *english) continue;
        if (t->size() == 1 && letters.find((*t)[0]) != std::u32string::npos) continue;
        // 0xDF to 0xFF holds ß and the small accented letters, with ÷ (0xF7) taken out. The Ù of
        // "PIÙ" is 0xD9 and so counts as a capital.
        const bool lower = std::any_of(t->begin(), t->end(), [](char32_t ch) {
            return (ch >= U'a' && ch <= U'z') || (ch >= 0xDF && ch <= 0xFF && ch != 0xF7);
        });
        if (lower) c.report(id, rule, "a translated key name is written in capitals");
    }
}

RowProfile makeItalian() {
    RowProfile p;
    p.code = "it";
    const std::u32string identity[7] = {U"Italiano", U"it", U"1252", U"LTR", U"Yes", U".", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // Lower-case letters stand anywhere; the capital U with grave only in key
    // names (a capital E with grave is written "E'"), a and i of a country
    // name only there.
    for (char32_t letter : U"\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9")
        if (letter) p.characters.push_back({letter, {}});
    // The span is that of the key names, where Ù occurs in "PIÙ" (40) and "VOLUME GIÙ" (125) among
    // others. Using it in another text means widening this set.
    p.characters.push_back({0xD9, italianRange(12, 201)});
    p.characters.push_back({0xE3, {387}});
    p.characters.push_back({0xED, {387}});
    p.characters.push_back({0xA9, {852}});

    // As English, DIK_NONE aside, and the reserved IDs.
    p.empty = italianRange(1064, 1077, italianRange(1150, 1229, italianRange(1588, 1602, {0, 8, 9, 10, 11, 463, 604, 605, 1579})));

    p.barCounts = {{1326, 0}, {1328, 0}, {1354, 0}, {1364, 0}, {1614, 0}};
    p.colours = {{1328, {}}, {1371, {}}};
    p.spaceQuirks = {{777, SpaceQuirk::ENDS}, {1327, SpaceQuirk::ENDS}, {607, SpaceQuirk::DOUBLED},
                     {1556, SpaceQuirk::DOUBLED}};
    // checkItalianHighlights leaves these IDs alone. Of the tips, 1555 to 1570, only 1556 is here,
    // so a space just inside a highlight is still reported in the others.
    p.spacedHighlights = italianRange(1257, 1429, italianRange(1521, 1554, {1556}));
    p.percentSigns = {781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    // Each name is in capitals or is one of the five accented letters, as checkItalianKeyCapitals
    // demands. The longest, "TASTNUM VIRGOLA", has 15 characters, the very figure for key names in
    // p.ceilings.
    p.keyNames = {
        {12, U"NESSUNO"}, {13, U"SCONOSCIUTO"}, {14, U"ESC"}, {25, U"APOSTROFO"}, {26, U"\u00EC"},
        {27, U"BACKSPACE"}, {28, U"TAB"}, {39, U"\u00E8"}, {40, U"PI\u00D9"}, {41, U"INVIO"},
        {42, U"CONTROL SIN."}, {52, U"\u00F2"}, {53, U"\u00E0"}, {54, U"BACKSLASH"}, {55, U"SHIFT SIN."},
        {56, U"\u00F9"}, {64, U"VIRGOLA"}, {65, U"PUNTO"}, {66, U"MENO"}, {67, U"SHIFT DES."},
        {68, U"TASTNUM *"}, {69, U"ALT"}, {70, U"SPAZIO"}, {71, U"BLOC MAIUSC"}, {82, U"BLOC NUM"},
        {83, U"BLOC SCORR"}, {84, U"TASTNUM 7"}, {85, U"TASTNUM 8"}, {86, U"TASTNUM 9"}, {87, U"TASTNUM MENO"},
        {88, U"TASTNUM 4"}, {89, U"TASTNUM 5"}, {90, U"TASTNUM 6"}, {91, U"TASTNUM PI\u00D9"},
        {92, U"TASTNUM 1"}, {93, U"TASTNUM 2"}, {94, U"TASTNUM 3"}, {95, U"TASTNUM 0"}, {96, U"TASTNUM CANC"},
        {97, U"MINORE"}, {104, U"ABNT C1"}, {107, U"YEN"}, {108, U"ABNT C2"}, {119, U"TASTNUM INVIO"},
        {120, U"CONTROL DES."}, {122, U"CALCOLATRICE"}, {123, U"PLAY/PAUSA"}, {124, U"STOP MEDIA"},
        {125, U"VOLUME GI\u00D9"}, {126, U"VOLUME SU"}, {127, U"WEB HOME"}, {128, U"TASTNUM VIRGOLA"},
        {129, U"TASTNUM /"}, {130, U"STAMP"}, {131, U"ALT GR"}, {132, U"PAUSA"}, {133, U"INIZIO"},
        {135, U"PAG SU"}, {138, U"FINE"}, {140, U"PAG GI\u00D9"}, {141, U"INS"}, {142, U"CANC"},
        {143, U"WINDOWS SIN."}, {144, U"WINDOWS DES."}, {145, U"APPLICAZIONI"}, {149, U"WEB CERCA"},
        {150, U"WEB PREFERITI"}, {151, U"WEB AGGIORNA"}, {152, U"WEB STOP"}, {153, U"WEB AVANTI"},
        {154, U"WEB INDIETRO"}, {155, U"COMPUTER"}, {156, U"POSTA"}, {158, U"JOY SU"}, {159, U"JOY GI\u00D9"},
        {160, U"JOY SINISTRA"}, {161, U"JOY DESTRA"}, {194, U"MOUSE SU"}, {195, U"MOUSE GI\u00D9"},
        {196, U"MOUSE SINISTRA"}, {197, U"MOUSE DESTRA"}, {198, U"MOUSE PULS.0"}, {199, U"MOUSE PULS.1"},
        {200, U"MOUSE PULS.2"}, {201, U"MOUSE PULS.3"},
    };
    // The digits, the letters, F1 to F15, the arrows, the English names the
    // row keeps and the joystick's buttons.
    p.keyNamesAsEnglish = italianRange(15, 24, italianRange(72, 81, italianRange(98, 103, italianRange(162, 193))));
    // These IDs, the spans above and the keys of p.keyNames together cover 12 to 201, each ID
    // once. A key that gains an Italian name has to leave this set, and one that goes back to
    // English has to join it.
    for (int id : {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 43, 44, 45, 46, 47, 48, 49, 50, 51, 57, 58, 59, 60, 61,
                   62, 63, 134, 136, 137, 139, 105, 106, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 121, 146,
                   147, 148, 157})
        p.keyNamesAsEnglish.insert(id);

    // Conversions in the printf style take their arguments by position, so in 647 and 648 the "%s"
    // has to stay before the "%.2lf".
    p.quoted = {
        {444, U"Si"},
        {451, U"\x09  Indietro"},
        {452, U"Avanti  \x0A"},
        {453, U"\x02  Cancella"},
        {455, U"\x0D  Aiuto"},
        {456, U"\x02  Esci"},
        {470, U"Ciao, %s!"},
        {473, U"Salva il Mondo"},
        {474, U"Albo d'Oro"},
        {493, U"Opzioni Avanzate"},
        {562, U"Giocatore Singolo"},
        {600, U"Media dei frame al secondo: %.1lf"},
        {602, U"Hai bisogno di almeno %.0lf frame al secondo."},
        {624, U"Fallito - codice di errore: %d"},
        {643, U"Invio dati dell'errore (%s bytes)."},
        {647, U"Occorre almeno la versione %s del gioco (tu hai la %.2lf)."},
        {648, U"Il server deve avere almeno la versione %s del gioco (attualmente ha la %.2lf)."},
        {649, U"Connesso a %s"},
        {650, U"Disconnesso da %s"},
        {657, U"Il giocatore '%s' si \u00E8 associato."},
        {658, U"Il giocatore '%s' ha abbandonato la partita."},
        {673, U"Errore ricevuto: %s"},
        {674, U"Rilevato con: %s"},
        {684, U"Tentativo %d: Nessuna risposta."},
        {700, U"\x10 Inizia Missione"},
        {704, U"\x0C Predefinita"},
        {739, U"Medaglie alla Carriera"},
        {746, U"\x0E Sblocca"},
        {747, U"Sbloccato: %d/%d"},
        {755, U"Mostra la percentuale di danno per ogni ondata."},
        {830, U"Medaglia di Riconoscimento per la Taccagneria Missilistica"},
        {866, U"Quilvane (Italiano)"},
        {1438, U"Capitolo %d"},
        {1439, U"Ondata %d"},
        {1471, U"La Tempesta Perfetta"},
        {1500, U"Tributo Alle Origini"},
        {1516, U"Sei stato sconfitto! :("},
        {1634, U"\x0B Aggiorna"},
        {1636, U"\x10 Crea nuova partita"},
        {1640, U"Impossibile creare una sessione: %s."},
        {1641, U"Impossibile unirsi alla sessione: %s."},
    };
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";
    // Only a piece of each text is fixed here. From 781 on it holds a number with its '%', and
    // those IDs are in p.percentSigns too. The pieces of 772, 774 and 776 end in an opening quote,
    // so the text needs a closing one further on to pass checkItalianQuotes.
    p.fragments = {
        {772, {U"Trucco \""}},
        {774, {U"Trucco \""}},
        {776, {U"Trucco \""}},
        {781, {U"del 20% (solo"}},
        {785, {U"del 25% le apparizioni"}},
        {838, {U"il 90% delle"}},
        {839, {U"del 90% in"}},
        {840, {U"il 90% di"}},
        {841, {U"del 90% dei"}},
        {1323, {U"il 98% del"}},
    };

    // The set on the career row, 824 to 849, is the two medal spans joined, which have lower
    // figures of their own. The quoted text 830 has 58 characters, exactly the figure for medal
    // names. IDs 443 to 463, 615 to 644, 691 to 736 and 1517 to 1554 are in no row of this table.
    p.ceilings = {
        {"key names", 12, 201, 15, true, {}},
        {"country names", 202, 442, 41, true, {}},
        {"front end and options texts", 464, 519, 78, true, {}},
        {"controls texts", 520, 560, 70, true, {}},
        {"game mode, network wizard and test texts", 561, 614, 83, true, {}},
        {"network game and matchmaking texts", 645, 690, 79, true, {}},
        {"career, unlockable and statistics texts", 737, 849, 123, true, italianRange(824, 849)},
        {"medal names", 824, 836, 58, true, {}},
        {"medal hints", 837, 849, 80, true, {}},
        {"in-game names and HUD texts", 1064, 1149, 69, true, {}},
        {"story lines", 1230, 1437, 131, false, {}},
        {"chapter, wave and result titles", 1438, 1516, 39, true, {}},
        {"tips", 1555, 1570, 104, false, {}},
        {"mobile, control method, description and lobby texts", 1571, 1644, 389, false, {}},
    };
    // checkItalianHighlights reads spacedHighlights through c.profile, so the RowCheck it is given
    // has to point at this profile for the exemptions to hold.
    p.typography = {
        {"marks", checkItalianMarks},
        {"quotation-marks", checkItalianQuotes},
        {"highlight-spaces", checkItalianHighlights},
        {"capitals", checkItalianKeyCapitals},
    };
    return p;
}

}  // namespace

// The static is built on the first call and shared by later ones. It is const, so a change to the
// row belongs in makeItalian.
const RowProfile& italianRowProfile() {
    static const RowProfile profile = makeItalian();
    return profile;
}

}  // namespace langgen
