// The Spanish row: where its texts differ from English, its characters, key
// names, quoted texts, length ceilings and typography.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tools/langgen/CatalogueValidator.h"
#include "tools/langgen/RowCheck.h"
#include "tools/langgen/RowProfile.h"

namespace langgen {

namespace {

// Counts as a space in checkNoSpaceBeforeMarks, so swapping a plain space for this one does not
// get a text past that rule. The characters list below ties it to text 229.
constexpr char32_t SPANISH_NBSP = 0xA0;
constexpr char32_t OPEN_EXCLAMATION = 0xA1;
constexpr char32_t OPEN_QUESTION = 0xBF;

// Both ends are included, and a first greater than last adds nothing. The set to extend is taken
// by value and handed back, so calls can be nested to join several ranges: spanishRange(12, 14,
// {20}) gives 12, 13, 14 and 20.
std::set<int> spanishRange(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) more.insert(id);
    return more;
}

// Digits are plain ASCII, so widening them one at a time gives the same code points: 31 becomes
// U"31".
std::u32string spanishNumber(int n) {
    std::u32string out;
    for (char digit : std::to_string(n)) out += static_cast<char32_t>(digit);
    return out;
}

// Texts that close a mark they do not open (a sentence begun in the text
// before, a cry the scene begins), or that open one the next text closes.
const std::set<int> CLOSES_UNOPENED = {640, 1149, 1275, 1289, 1539};
// Text 639 is excused only from the test at the end of a text, for marks still open. If it closed
// a mark it had not opened, it would still be reported, as that test reads the other list.
const std::set<int> OPENS_UNCLOSED = {639};

// Every '!' and '?' closes a '¡' or '¿' opened before it in the same text; a
// run of marks ("?!", "!!") closes once, a run of openers opens once.
void checkInvertedMarks(const RowCheck& c, const char* rule) {
    // The counts start afresh for each text, so a sentence that runs over two texts needs an entry
    // in the lists above. A return inside the lambda ends the work on the current text only, which
    // limits a text to one report from here.
    c.forEach([&](int id, const std::u32string& t) {
        int exclamations = 0;
        int questions = 0;
        // The header does not advance i. Ordinary characters step it by one below, and the inner
        // loop moves it past a whole run of marks.
        for (size_t i = 0; i < t.size();) {
            const bool opener = t[i] == OPEN_EXCLAMATION || t[i] == OPEN_QUESTION;
            const bool closer = t[i] == U'!' || t[i] == U'?';
            if (!opener && !closer) {
                ++i;
                continue;
            }
            // The first mark settles whether this is a run of openers or of closers, and the run
            // ends at the first character of another sort. Since that first mark always matches, i
            // moves on and the outer loop cannot stall. In "¡¿Qué?!" the openers set both flags
            // and both counts go to 1; the closers set both again and bring the counts back to 0.
            bool exclamation = false, question = false;
            for (; i < t.size(); ++i) {
                if (opener ? t[i] == OPEN_EXCLAMATION : t[i] == U'!')
                    exclamation = true;
                else if (opener ? t[i] == OPEN_QUESTION : t[i] == U'?')
                    question = true;
                else
                    break;
            }
            // A bool adds 0 or 1, so "¡¡¡" raises the count by one, just as "!!!" lowers it by
            // one.
            if (opener) {
                exclamations += exclamation;
                questions += question;
                continue;
            }
            // Both kinds are tested before either count is lowered, so the counts still show what
            // stood open before this run. Where "?!" closes neither mark, the message names the
            // '!' alone.
            if ((exclamation && exclamations == 0) || (question && questions == 0)) {
                if (!CLOSES_UNOPENED.count(id)) {
                    c.report(id, rule, exclamation && exclamations == 0 ? "'!' closes no '\u00A1'" : "'?' closes no '\u00BF'");
                    return;
                }
            }
            // Texts listed in CLOSES_UNOPENED get here with a count of zero. The guard keeps it at
            // zero; a count of -1 would swallow the next opener and hide a mark that is never
            // closed.
            exclamations -= exclamation && exclamations > 0;
            questions -= question && questions > 0;
        }
        // What is left over was opened and not closed. If both kinds are left, only the
        // exclamation is named.
        if ((exclamations > 0 || questions > 0) && !OPENS_UNCLOSED.count(id))
            c.report(id, rule, exclamations > 0 ? "'\u00A1' without its '!'" : "'\u00BF' without its '?'");
    });
}

// No space before ':' ';' '!' '?' (colour codes between are skipped).
void checkNoSpaceBeforeMarks(const RowCheck& c, const char* rule) {
    // Stops at the first fault of a text, so a second one shows up only after the first has been
    // mended.
    c.forEach([&](int id, const std::u32string& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != U':' && t[i] != U';' && t[i] != U'!' && t[i] != U'?') continue;
            // Steps back over colour codes, each nine characters long: 0x1E and then eight such as
            // "{ffff00}". In "hola \x1E{ffff00}!" the mark is at 14, p drops to 5, and t[4] is the
            // space that gets reported. Several codes in a row are skipped in the same way.
            size_t p = i;
            while (p >= 9 && t[p - 1] == U'}' && t[p - 9] == 0x1E) p -= 9;
            // A mark at the very start of a text, or with only colour codes before it, leaves p at
            // 0 and has nothing in front to test.
            if (p > 0 && (t[p - 1] == U' ' || t[p - 1] == SPANISH_NBSP)) {
                c.report(id, rule, std::string("a space before '") + static_cast<char>(t[i]) + "'");
                return;
            }
        }
    });
}

// A highlight begins with a word, save in the one story line that opens it
// on a space.
void checkHighlightStarts(const RowCheck& c, const char* rule) {
    // Looks for this one colour code with a plain space right after it. Highlights in other
    // colours, or ones followed by a no-break space, are not matched.
    const std::u32string highlight = U"\x1E{ffff00} ";
    c.forEach([&](int id, const std::u32string& t) {
        if (id != 1337 && t.find(highlight) != std::u32string::npos)
            c.report(id, rule, "a highlight begins with a space");
    });
}

// The percent signs stand in these words.
const std::map<int, std::u32string> PERCENT_WORDS = {
    {781, U"un 20% (s\u00F3lo"},  {785, U"un 25% (s\u00F3lo"}, {797, U"+10% (s\u00F3lo"},
    {799, U"+10% (s\u00F3lo"},    {801, U"+10% (s\u00F3lo"},   {803, U"+20% (s\u00F3lo"},
    {838, U"un 90% de"},          {839, U"del 90% en"},        {840, U"un 90% de"},
    {841, U"un 90% de"},          {1323, U"el 98% del"},
};

// An id with no text is passed over. Otherwise the words must occur somewhere in the text exactly
// as listed, accents and brackets included. The map holds the same eleven ids as percentSigns in
// makeSpanish, so a change to one list calls for the same change to the other.
void checkPercentWords(const RowCheck& c, const char* rule) {
    for (const auto& [id, words] : PERCENT_WORDS)
        if (const std::u32string* t = c.text(id); t && t->find(words) == std::u32string::npos)
            c.report(id, rule, "the percent sign stands in \"" + toUtf8(words) + "\"");
}

// Puts the whole profile together by value from constants. Several tables name the same ids from
// different sides, so a text that changes often has to be changed in more than one of them: its
// characters, its space at the end, its percent sign and its quoted form.
RowProfile makeSpanish() {
    RowProfile p;
    p.code = "es";
    // std::copy does not check the room at its target, so p.identity has to hold at least these
    // seven values, in this order.
    const std::u32string identity[7] = {U"Espa\u00F1ol", U"es", U"1252", U"LTR", U"Yes", U".", U","};
    std::copy(std::begin(identity), std::end(identity), std::begin(p.identity));

    // Small letters and the opening marks stand anywhere; the capitals only
    // where the key names, the country names and one story line need them.
    for (char32_t letter : U"\u00E1\u00E9\u00ED\u00F1\u00F3\u00FA\u00A1\u00BF")
        if (letter) p.characters.push_back({letter, {}});
    // Each entry pairs a character with the ids it may stand in; the empty set given to the small
    // letters above stands for no limit. The ids follow the key names further down: Ç belongs to
    // key 56 and Ñ to key 52, so a name moved to another id takes its entry here with it.
    p.characters.push_back({0xC1, {91, 127, 135, 140, 325, 409, 425, 1414}});  // Á
    p.characters.push_back({0xC7, {56}});                                      // Ç
    p.characters.push_back({0xCD, {233}});                                     // Í
    p.characters.push_back({0xD1, {52}});                                      // Ñ
    // Covers the whole block of key names instead of single ids, because "BOTÓN" occurs in all the
    // numbered button names, besides "APÓSTROFE" at 25 and "GUIÓN" at 66.
    p.characters.push_back({0xD3, spanishRange(12, 201)});                    // Ó
    p.characters.push_back({0xDA, {55, 67, 71, 84, 85, 86, 88, 89, 90, 92, 93, 94, 95, 149}});  // Ú
    p.characters.push_back({0xFC, {1087, 1096, 1308}});                        // ü
    p.characters.push_back({0xA9, {852}});                                     // ©
    // Needed by the "nº" in the quoted text 684 below.
    p.characters.push_back({0xBA, {684}});                                     // º
    p.characters.push_back({SPANISH_NBSP, {229}});                             // "Bosnia y"

    // The innermost set is built first and each range adds to it: 14 ids from 1064, 80 from 1150,
    // 15 from 1588 and the nine single ones, 118 in all with no overlap.
    p.empty = spanishRange(1064, 1077, spanishRange(1150, 1229, spanishRange(1588, 1602, {0, 8, 9, 10, 11, 463, 604, 605, 1579})));

    p.barCounts = {{1300, 1}, {1344, 1}, {1388, 1}, {1414, 0}, {1561, 1}};

    p.iconsPlacedByQuote = {746};
    // Six of these ten are spelled out below with their space at the end: 69, 87 and 142 among the
    // key names, 471, 746 and 888 among the quoted texts. Trimming one of those strings would set
    // it at odds with this list.
    p.spaceQuirks = {{69, SpaceQuirk::ENDS},  {87, SpaceQuirk::ENDS},  {142, SpaceQuirk::ENDS},
                     {471, SpaceQuirk::ENDS}, {746, SpaceQuirk::ENDS}, {831, SpaceQuirk::ENDS},
                     {832, SpaceQuirk::ENDS}, {837, SpaceQuirk::ENDS}, {888, SpaceQuirk::ENDS},
                     {1413, SpaceQuirk::ENDS}};
    // Lists percent signs meant to be read as such. Texts like 600 and 602, where '%' starts a
    // format placeholder, are not among them.
    p.percentSigns = {781, 785, 797, 799, 801, 803, 838, 839, 840, 841, 1323};

    // Accented capitals used here have their ids in the characters lists above, as 55 with its Ú
    // does. The numbered buttons are added by the loops that follow.
    p.keyNames = {
        {12, U"NINGUNO"},       {25, U"AP\u00D3STROFE"}, {26, U"ABRIR EXCL"},   {39, U"ACENTO GRAVE"},
        {40, U"+"},             {41, U"INTRO"},          {42, U"CTRL IZQ"},     {52, U"\u00D1"},
        {53, U"ACENTO AGUDO"},  {54, U"NUMERAL"},        {55, U"MAY\u00DAS IZQ"}, {56, U"\u00C7"},
        {66, U"GUI\u00D3N"},    {69, U"ALT "},           {70, U"ESPACIO"},      {84, U"N\u00DAM 7"},
        {85, U"N\u00DAM 8"},    {86, U"N\u00DAM 9"},     {87, U"MENOS "},       {88, U"N\u00DAM 4"},
        {89, U"N\u00DAM 5"},    {90, U"N\u00DAM 6"},     {92, U"N\u00DAM 1"},   {93, U"N\u00DAM 2"},
        {94, U"N\u00DAM 3"},    {95, U"N\u00DAM 0"},     {97, U"<>"},           {118, U"PISTA SIGUIENTE"},
        {120, U"CTRL DER"},     {121, U"SILENCIO"},      {133, U"INICIO"},      {138, U"FIN"},
        {142, U"SUPR "},
    };
    // Fills ids 162 to 193, from "BOTÓN JOY 0" to "BOTÓN JOY 31".
    for (int button = 0; button <= 31; ++button) p.keyNames[162 + button] = U"BOT\u00D3N JOY " + spanishNumber(button);
    // Fills ids 198 to 201, the last of the key name block. Ids 194 to 197 lie between the two
    // runs and get no name from either.
    for (int button = 0; button <= 3; ++button) p.keyNames[198 + button] = U"RAT\u00D3N BOT\u00D3N " + spanishNumber(button);
    // The digits, the letters, F1 to F15, the arrows and the rare keys that
    // keep their English names.
    p.keyNamesAsEnglish = spanishRange(15, 24, spanishRange(29, 38, spanishRange(43, 51, spanishRange(57, 63,
                          spanishRange(72, 81, spanishRange(98, 106, spanishRange(109, 117, {134, 136, 137, 139})))))));

    // Placeholders and control characters are part of the quoted text. A \x escape swallows all
    // the hex digits after it, so the space behind each one matters to the compiler too:
    // U"\x0CAyuda" would be read as character 0xCA and "yuda".
    p.quoted = {
        {444, U"S\u00ED"},
        {446, U"Aceptar"},
        {449, U"Inactivo"},
        {450, U"Activo"},
        {451, U"\x09  Atr\u00E1s"},
        {452, U"Siguiente  \x0A"},
        {453, U"\x02  Cancelar"},
        {455, U"\x0D  Ayuda"},
        {456, U"\x02  Salir"},
        {470, U"\u00A1Hola, %s!"},
        {471, U"A\u00F1adir "},
        {474, U"Sal\u00F3n de la fama"},
        {493, U"Opciones avanzadas"},
        {600, U"Promedio de fotogramas por segundo: %.1lf"},
        {602, U"Necesitas, al menos, %.0lf fotogramas por segundo."},
        {624, U"Fallo con c\u00F3digo de estado: %d"},
        {643, U"Enviando la informaci\u00F3n del error (%s bytes)."},
        {647, U"Necesitas, al menos, la versi\u00F3n %s del juego (tu versi\u00F3n es la %.2lf)."},
        {648, U"El servidor debe ser al menos la versi\u00F3n %s del juego (\u00E9sta es %.2lf)."},
        {649, U"Conectado a %s"},
        {650, U"Desconectado de %s"},
        {657, U"Jugador '%s' se ha unido."},
        {658, U"Jugador '%s' ha abandonado el juego."},
        {673, U"Error recibido: %s"},
        {674, U"Emparejado con: %s"},
        {684, U"Intento n\u00BA %d: sin respuesta."},
        {700, U"\x10 Volar misi\u00F3n"},
        {704, U"\x0C Por defecto"},
        {739, U"Medallas de trayectoria"},
        {746, U"Desbloquear \x0E "},
        {747, U"Desbloqueado(s): %d/%d"},
        {755, U"Muestra el porcentaje de los da\u00F1os causados en cada oleada."},
        {866, U"Quilvane (Espa\u00F1ol)"},
        {888, U"Control de calidad "},
        {1438, U"Cap\u00EDtulo %d"},
        {1439, U"Oleada %d"},
        {1453, U"Persecuci\u00F3n a Alta Velocidad"},
        {1489, U"El Poder de las Flores"},
        {1634, U"\x0B Refrescar"},
        {1636, U"\x10 Crear juego nuevo"},
        {1640, U"Error al crear sala: %s"},
        {1641, U"Error al unirse a sala: %s"},
    };
    // Adds 19 entries to the table above. An assignment through [] would overwrite an entry
    // already there, but none of the ids quoted above fall between 867 and 885.
    for (int id = 867; id <= 885; ++id) p.quoted[id] = U"--";

    // The career group runs from 737 to 849 but leaves out 824 to 849, since the medal names and
    // medal hints that fill that stretch have tighter ceilings of their own, 54 and 74 against
    // 118. Moving the border between names and hints means changing both entries, and the left-out
    // range if its ends move. Ids between the groups, such as 615 to 644 and 691 to 736, get no
    // ceiling here.
    p.ceilings = {
        {"key names", 12, 201, 19, true, {}},
        {"country names", 202, 442, 47, true, {}},
        {"front end and options texts", 464, 519, 90, true, {}},
        {"controls texts", 520, 560, 75, true, {}},
        {"game mode, network wizard and test texts", 561, 614, 86, true, {}},
        {"network game and matchmaking texts", 645, 690, 79, true, {}},
        {"career, unlockable and statistics texts", 737, 849, 118, true, spanishRange(824, 849)},
        {"medal names", 824, 836, 54, true, {}},
        {"medal hints", 837, 849, 74, true, {}},
        {"in-game names and HUD texts", 1064, 1149, 47, true, {}},
        {"chapter, wave and result titles", 1438, 1516, 39, true, {}},
        {"story lines", 1230, 1437, 154, false, {}},
        {"speech bubbles", 1517, 1554, 62, false, {}},
        {"mobile, control method, description and lobby texts", 1571, 1644, 473, false, {}},
    };
    // Only pairs names with functions; no text is looked at while the profile is being built. A
    // further check needs the same two parameters as the ones above and should report under the
    // rule name it is handed.
    p.typography = {
        {"inverted-marks", checkInvertedMarks},
        {"space-before-marks", checkNoSpaceBeforeMarks},
        {"highlights", checkHighlightStarts},
        {"percent-words", checkPercentWords},
        {"capitals", checkCapitalKeyNames},
    };
    return p;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the reference
// and must not free it. The language makes that first call safe from several threads, and later
// calls return the same object.
const RowProfile& spanishRowProfile() {
    static const RowProfile profile = makeSpanish();
    return profile;
}

}  // namespace langgen
