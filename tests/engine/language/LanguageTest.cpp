// The language service: the name map, the construction check, choosing the
// row, reading texts, and the key names it writes into the input layer.
#include "engine/language/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <utility>

#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"

namespace {

std::wstring keyName(LanguageRig& rig, int code) { return rig.in().keyNames[code]; }

}  // namespace

TEST(Language, NamesMapToTheirIds) {
    LanguageRig rig;
    const Language& lang = rig.lang();
    struct Case {
        const wchar_t* name;
        int id;
    };
    const Case cases[] = {
        {L"NULL", 0},          {L"LANGUAGENAME", 1},  {L"DIK_ESCAPE", 14}, {L"DIK_MEDIASELECT", 157},
        {L"DIK_JOYBUTTON31", 193}, {L"COUNTRYNONE", 202}, {L"COUNTRYAF", 203}, {L"COUNTRYCI", 255},
        {L"COUNTRYZW", 442},
    };
    for (const Case& c : cases) {
        auto it = lang.idsByName.find(c.name);
        ASSERT_NE(it, lang.idsByName.end()) << c.name;
        EXPECT_EQ(it->second, c.id) << c.name;
    }
    for (const wchar_t* missing : {L"null", L"dik_escape", L"Null", L"COUNTRY", L""}) {
        EXPECT_FALSE(lang.hasString(missing)) << missing;
    }
    // Every ID has one name and every name one ID: 1,645 of each.
    EXPECT_EQ(lang.idsByName.size(), 1645u);
    for (int id = 0; id < 1645; ++id) EXPECT_EQ(lang.idsByName.at(Language::stringIdNames[id]), id);
    EXPECT_GE(lang.idsByName.bucket_count(), 193u);
    EXPECT_FLOAT_EQ(lang.idsByName.max_load_factor(), 1.0f);
}

TEST(Language, NamesOfTheUpperCatalogue) {
    LanguageRig rig;
    EXPECT_EQ(rig.lang().idsByName.at(L"CONFIRM"), 443);
    EXPECT_EQ(rig.lang().idsByName.at(L"STEAM_PRESENSEMULTIPLAYER"), 1644);
}

TEST(Language, ConstructionFillsEveryRowAndChoosesNone) {
    LanguageRig rig;
    const Language& lang = rig.lang();
    EXPECT_EQ(lang.currentLanguage, -1);
    EXPECT_EQ(lang.rightToLeft, 0);
    for (int row = 0; row < 10; ++row)
        for (int id = 0; id < 1645; ++id) ASSERT_NE(lang.texts[row][id], nullptr) << row << " " << id;
    // The empty texts of every row.
    for (int row = 0; row < 10; ++row)
        for (int id : {0, 8, 9, 10, 11}) EXPECT_TRUE(lang.texts[row][id]->empty()) << row << " " << id;
    EXPECT_EQ(rig.logged.logText().find("missing"), std::string::npos);
}

TEST(Language, EnglishFactsAndTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(0);
    struct Case {
        int id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L""},         {1, L"English"},        {2, L"en"},        {3, L"1252"},
        {4, L"LTR"},      {5, L"Yes"},            {6, L","},         {7, L"."},
        {12, L""},        {13, L"UNKNOWN"},       {14, L"Esc"},      {41, L"Enter"},
        {84, L"Num 7"},   {67, L"Right Shift"},   {130, L"Prnt Scrn"}, {103, L"KANA"},
        {157, L"MEDIASELECT"}, {158, L"JOYUP"},   {162, L"JOYBUTTON0"}, {193, L"JOYBUTTON31"},
        {194, L"MOUSEUP"}, {198, L"MOUSE BUTTON 0"}, {134, L"\x05"}, {136, L"\x03"},
        {137, L"\x04"},   {139, L"\x06"},
        // Country number n is ID 202 + n.
        {202 + 0, L"not specified"}, {202 + 1, L"Afghanistan"}, {255, L"Cote d'Ivoire"},
        {202 + 240, L"Zimbabwe"},
    };
    for (const Case& c : cases) EXPECT_EQ(lang.getText(c.id), c.text) << c.id;
}

TEST(Language, ReadingWithoutALanguageOrOutOfRangeIsFatal) {
    LanguageRig rig;
    EXPECT_FATAL(rig.lang().getText(14), "String 14 read before a language was set\\.");
    EXPECT_FATAL(rig.lang().getTextByString(L"DIK_ESCAPE", false), "String 14 read before a language was set\\.");
    rig.lang().setLanguage(0);
    for (int id : {-1, 1645, 100000})
        EXPECT_FATAL(rig.lang().getText(id), regexLiteral("String ID " + std::to_string(id) + " is out of range (0 to 1644)."));
}

TEST(Language, SetLanguageFollowsTheMask) {
    struct Case {
        const wchar_t* mask;
        int language;
        int row;
    };
    const Case cases[] = {
        {L"", -1, 0}, {L"", -2, 0}, {L"", 10, 0}, {L"", 5, 5}, {L"", 9, 9}, {L"", 0, 0},
        {L"1010000000", 1, 0}, {L"1010000000", 2, 2},
        {L"11", 5, 0}, {L"11", 1, 1},
        // The fallback is row 0 even where the mask disables it.
        {L"0100000000", 0, 0}, {L"0100000000", 3, 0}, {L"0100000000", 1, 1},
        {L"1x11111111", 1, 0},
        // A mask that enables no row enables all of them.
        {L"0000000000", 7, 7}, {L"0000000000", 10, 0}, {L"x", 9, 9},
    };
    for (const Case& c : cases) {
        LanguageRig rig;
        rig.engine().languageMask = c.mask;
        rig.lang().setLanguage(c.language);
        EXPECT_EQ(rig.lang().currentLanguage, c.row) << "mask '" << std::string(c.mask, c.mask + wcslen(c.mask)) << "' language " << c.language;
    }
}

TEST(Language, IsLanguageEnabled) {
    struct Case {
        const wchar_t* mask;
        int language;
        bool enabled;
    };
    const Case cases[] = {
        {L"", 10, true},           {L"", -1, true},           {L"", 3, true},
        {L"1010000000", 1, false}, {L"1010000000", 2, true},  {L"1010000000", 0, true},
        {L"11", 5, false},         {L"11", -1, false},        {L"11", 1, true},
        {L"1x1", 1, false},        {L"1x1", 2, true},
        // Enabling no row of 0 to 9 counts as empty; a '1' past row 9 enables none.
        {L"0000000000", 0, true},  {L"0000000000", 9, true},  {L"00", 5, true},
        {L"00000000001", 4, true}, {L"0000000001", 4, false}, {L"0000000001", 9, true},
    };
    LanguageRig rig;
    for (const Case& c : cases) {
        rig.engine().languageMask = c.mask;
        EXPECT_EQ(rig.lang().isLanguageEnabled(c.language), c.enabled) << c.language;
    }
}

TEST(Language, ReadingOrderMustBeExactlyRTL) {
    struct Case {
        const wchar_t* order;
        int rightToLeft;
    };
    const Case cases[] = {{L"RTL", 1}, {L"rtl", 0}, {L"RTL ", 0}, {L"LTR", 0}, {L"", 0}};
    for (const Case& c : cases) {
        LanguageRig rig;
        const std::wstring order = c.order;
        rig.lang().texts[3][4] = &order;
        rig.lang().setLanguage(3);
        EXPECT_EQ(rig.lang().rightToLeft, c.rightToLeft) << c.rightToLeft;
        // Back to a left-to-right row.
        rig.lang().setLanguage(0);
        EXPECT_EQ(rig.lang().rightToLeft, 0);
    }
}

TEST(Language, ChoosingTheLanguageOfAStart) {
    LanguageRig rig;
    Language& lang = rig.lang();
    // Rows 2 and 4 read as German and Spanish here, whatever the catalogue holds.
    const std::wstring de = L"de", es = L"es";
    lang.texts[2][2] = &de;
    lang.texts[4][2] = &es;
    struct Case {
        const wchar_t* mask;
        int singleLanguage;
        int setting;
        const wchar_t* system;
        int chosen;
    };
    const Case cases[] = {
        // Fixed: singleLanguage wins over the setting and the system language.
        {L"", 4, -2, L"de_DE.UTF-8", 4},
        {L"", 0, -1, L"de_DE.UTF-8", 0},
        // Automatic (-2): the first enabled row with the system's code, else row 0.
        {L"", -1, -2, L"de_DE.UTF-8", 2},
        {L"", -1, -2, L"es", 4},
        {L"1100000000", -1, -2, L"de_DE.UTF-8", 0},
        {L"", -1, -2, L"ja_JP.UTF-8", 0},
        {L"", -1, -2, L"", 0},
        // Any other negative setting asks with the selection screen.
        {L"", -1, -1, L"de_DE.UTF-8", -1},
        {L"", -1, -7, L"de", -7},
        // A stored row stays.
        {L"", -1, 4, L"de", 4},
    };
    for (const Case& c : cases) {
        rig.engine().languageMask = c.mask;
        EXPECT_EQ(lang.chooseLanguage(c.singleLanguage, c.setting, c.system), c.chosen)
            << c.singleLanguage << " " << c.setting;
    }
    // The selection screen's answer then goes to setLanguage.
    rig.engine().languageMask = L"";
    lang.setLanguage(lang.chooseLanguage(-1, 2, L"en"));
    EXPECT_EQ(lang.currentLanguage, 2);
    EXPECT_EQ(lang.getText(2), L"de");
}

// Each row names itself, its ISO code, code page, reading order, composite
// characters and separators (IDs 1 to 7); a row without texts of its own
// yet shows the English ones everywhere else.
TEST(Language, EveryRowCarriesItsIdentityTexts) {
    struct Case {
        int row;
        const wchar_t* identity[7];
    };
    const Case cases[] = {
        {0, {L"English", L"en", L"1252", L"LTR", L"Yes", L",", L"."}},
        {1, {L"Fran\u00E7ais", L"fr", L"1252", L"LTR", L"Yes", L" ", L","}},
        {2, {L"Deutsch", L"de", L"1252", L"LTR", L"Yes", L".", L","}},
        {3, {L"Italiano", L"it", L"1252", L"LTR", L"Yes", L".", L","}},
        {4, {L"Espa\u00F1ol", L"es", L"1252", L"LTR", L"Yes", L".", L","}},
        {5, {L"polski", L"pl", L"1250", L"LTR", L"No", L" ", L","}},
        {6, {L"\u010Ce\u0161tina", L"cs", L"1250", L"LTR", L"No", L" ", L","}},
        {7, {L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A", L"ru", L"1251", L"LTR", L"No",
             L",", L"."}},
        {8, {L"Portugu\u00EAs", L"pt", L"1252", L"LTR", L"Yes", L".", L"."}},
        {9, {L"Nederlands", L"nl", L"1252", L"LTR", L"Yes", L".", L","}},
    };
    LanguageRig rig;
    const Language& lang = rig.lang();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        for (int id = 1; id <= 7; ++id) EXPECT_EQ(*lang.texts[c.row][id], c.identity[id - 1]) << "ID " << id;
        EXPECT_EQ(*lang.texts[c.row][0], L"");
    }
}

TEST(Language, TextByName) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(0);
    EXPECT_EQ(lang.getTextByString(L"NULL", false), L"");
    EXPECT_EQ(lang.getTextByString(L"DIK_ESCAPE", false), L"Esc");
    EXPECT_EQ(lang.getTextByString(L"COUNTRYZW", true), L"Zimbabwe");
    EXPECT_EQ(lang.getTextByString(L"NO_SUCH_NAME", false), L"");
    EXPECT_EQ(lang.getTextByString(L"dik_escape", false), L"");
    EXPECT_FATAL(lang.getTextByString(L"NO_SUCH_NAME", true),
                 "Unknown string identifier 'NO_SUCH_NAME'(.|\n)*Function: getTextByString\\(\\)");
}

TEST(Language, FormatsATextWithArguments) {
    LanguageRig rig;
    Language& lang = rig.lang();
    const std::wstring hello = L"Hello, %s!", twice = L"%s and %d";
    lang.texts[0][8] = &hello;
    lang.texts[0][9] = &twice;
    lang.setLanguage(0);
    EXPECT_EQ(lang.formatText(8, L"Pilot"), L"Hello, Pilot!");
    EXPECT_EQ(lang.formatText(9, L"\x00e1", 42), L"\x00e1 and 42");
    // A text of the catalogue as the argument of a format.
    EXPECT_EQ(lang.formatText(8, lang.getText(203).c_str()), L"Hello, Afghanistan!");
}

TEST(Language, HelloGreetsByName) {
    LanguageRig rig;
    rig.lang().setLanguage(0);
    EXPECT_EQ(rig.lang().formatText(470, L"Pilot"), L"Hello, Pilot!");
}

TEST(Language, AMissingTextIsFatal) {
    {
        LanguageRig rig;
        rig.lang().texts[3][14] = nullptr;
        EXPECT_FATAL(rig.lang().checkTexts(),
                     regexLiteral("String 14 ('Esc') is missing from language 3.") + "(.|\n)*Function: Language\\(\\)");
    }
    {
        // Missing in row 0 itself: the ID's name stands in for its text.
        LanguageRig rig;
        rig.lang().texts[0][442] = nullptr;
        EXPECT_FATAL(rig.lang().checkTexts(), regexLiteral("String 442 ('COUNTRYZW') is missing from language 0."));
    }
    {
        // The first in row order, then ID order.
        LanguageRig rig;
        rig.lang().texts[5][3] = nullptr;
        rig.lang().texts[2][900] = nullptr;
        EXPECT_FATAL(rig.lang().checkTexts(), "String 900 \\(.*\\) is missing from language 2\\.");
    }
}

TEST(Language, KeyNamesOfTheCurrentRow) {
    LanguageRig rig;
    rig.lang().setLanguage(0);
    struct Case {
        int code;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, L""},
        {1, L"Esc"},                {28, L"Enter"},            {83, L"Num Del"},
        {84, L"UNKNOWN-84"},        {85, L"UNKNOWN-85"},       {86, L"OEM 102"},
        {125, L"F14"},              {126, L"F15"},             {183, L"Prnt Scrn"},
        {200, L"\x05"},             {203, L"\x03"},            {205, L"\x04"},
        {208, L"\x06"},             {237, L"MEDIASELECT"},     {238, L"UNKNOWN-238"},
        {255, L"UNKNOWN-255"},
        {256, L"(1) JOYUP"},        {259, L"(1) JOYRIGHT"},    {260, L"UNKNOWN-260"},
        {271, L"UNKNOWN-271"},      {272, L"(1) JOYBUTTON0"},  {303, L"(1) JOYBUTTON31"},
        {304, L"(2) JOYUP"},        {308, L"UNKNOWN-308"},     {320, L"(2) JOYBUTTON0"},
        {373, L"(3) JOYBUTTON5"},   {447, L"(4) JOYBUTTON31"},
        {448, L"MOUSEUP"},          {451, L"MOUSERIGHT"},      {452, L"MOUSE BUTTON 0"},
        {455, L"MOUSE BUTTON 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(keyName(rig, c.code), c.name) << c.code;
    // 144 keyboard codes carry a name of their own, the other 111 the default.
    int named = 0;
    for (int code = 1; code < 256; ++code)
        if (keyName(rig, code) != L"UNKNOWN-" + std::to_wstring(code)) ++named;
    EXPECT_EQ(named, 144);
}

TEST(Language, ASecondLanguageReplacesEveryKeyName) {
    LanguageRig rig;
    Language& lang = rig.lang();
    // Row 2 gets words of its own for a few keys.
    const std::wstring unknown = L"UNBEKANNT", escape = L"Esc\x00e4", button = L"KNOPF5", mouse = L"MAUS 0";
    lang.texts[2][13] = &unknown;
    lang.texts[2][14] = &escape;
    lang.texts[2][167] = &button;
    lang.texts[2][198] = &mouse;
    lang.setLanguage(0);
    EXPECT_EQ(keyName(rig, 84), L"UNKNOWN-84");
    lang.setLanguage(2);
    EXPECT_EQ(keyName(rig, 0), L"");
    EXPECT_EQ(keyName(rig, 84), L"UNBEKANNT-84");
    EXPECT_EQ(keyName(rig, 308), L"UNBEKANNT-308");
    EXPECT_EQ(keyName(rig, 1), L"Esc\x00e4");
    EXPECT_EQ(keyName(rig, 373), L"(3) KNOPF5");
    EXPECT_EQ(keyName(rig, 452), L"MAUS 0");
    for (int code = 0; code < KEYCODE_COUNT; ++code) EXPECT_EQ(keyName(rig, code).find(L"UNKNOWN"), std::wstring::npos) << code;
    // And back: nothing of row 2 survives.
    lang.setLanguage(0);
    for (int code = 0; code < KEYCODE_COUNT; ++code) EXPECT_EQ(keyName(rig, code).find(L"UNBEKANNT"), std::wstring::npos) << code;
    EXPECT_EQ(keyName(rig, 1), L"Esc");
    EXPECT_EQ(keyName(rig, 373), L"(3) JOYBUTTON5");
}

// Each translated row's key names, by code: the legends of its keyboard, its
// named keys and the names it keeps English; where the row names DIK_NONE,
// that word no key code shows; a code without a name of its own reads as the
// row's DIK_UNKNOWN and the code.
TEST(Language, KeyNamesOfEachTranslatedRow) {
    struct Row {
        const char* name;
        int row;
        std::vector<std::pair<int, const wchar_t*>> keys;
        // Text 12 (DIK_NONE) and the name of code 84; null: not checked.
        const wchar_t* none;
        const wchar_t* code84;
    };
    const Row rows[] = {
        // French: the AZERTY legends at the key codes of the main block, capitals with their accents, and the
        // default name of a code without one.
        {"French", 1,
         {
            {16, L"A"},           {17, L"Z"},           {30, L"Q"},
            {44, L"W"},           {50, L",\u00A0?"},    {40, L"%"},
            {57, L"ESPACE"},      {1, L"\u00C9CHAP"},   {156, L"ENTR\u00C9EPAV"},
            {71, L"7 PAV\u00C9NUM"}, {125, L"YEN"},     {126, L"ABNT C2"},
            {41, L"\u00B2"},      {53, L"! \u00A7"},    {86, L"< >"},
            {0, L""},             {2, L"1"},            {200, L"\x05"},
         },
         nullptr, L"INCONNUE-84"},
        // German: the QWERTZ legends at the key codes of the main block, the named keys in capitals, two pairs of
        // keys sharing a name, and the default name of a code without one.
        {"German", 2,
         {
            {21, L"Z"},             {44, L"Y"},          {39, L"\u00D6"},        {40, L"\u00C4"},
            {26, L"\u00DC"},        {12, L"ESZETT"},     {57, L"LEERTASTE"},     {29, L"STRG-L"},
            {157, L"STRG-R"},       {42, L"UMSCH-L"},    {56, L"ALT-L"},         {71, L"NUM7"},
            {27, L"PLUS"},          {78, L"PLUS"},       {149, L"STOP"},         {164, L"STOP"},
            {1, L"ESC"},            {14, L"R\u00DCCKTASTE"}, {0, L""},           {84, L"UNBEKANNT-84"},
         },
         L"NICHTS", L"UNBEKANNT-84"},
        // Italian: the captions of the Italian keyboard, its five accented letters the only lower-case names; the
        // joystick's and mouse's names with "GIÙ".
        {"Italian", 3,
         {
            {39, L"\u00F2"},          {40, L"\u00E0"},          {26, L"\u00E8"},
            {13, L"\u00EC"},          {43, L"\u00F9"},          {27, L"PI\u00D9"},
            {28, L"INVIO"},           {57, L"SPAZIO"},          {71, L"TASTNUM 7"},
            {208, L"\x06"},           {452, L"MOUSE PULS.0"},   {272, L"(1) JOYBUTTON0"},
            {305, L"(2) JOY GI\u00D9"}, {0, L""},               {1, L"ESC"},
            {30, L"A"},
         },
         L"NESSUNO", L"SCONOSCIUTO-84"},
        // Spanish: the captions of the Spanish keyboard at the key codes of the main block, "IZQ"/"DER", the keypad
        // prefix, and the names that keep a final space.
        {"Spanish", 4,
         {
            {39, L"\u00D1"},          {43, L"\u00C7"},           {56, L"ALT "},
            {74, L"MENOS "},          {211, L"SUPR "},           {57, L"ESPACIO"},
            {28, L"INTRO"},           {42, L"MAY\u00DAS IZQ"},   {157, L"CTRL DER"},
            {71, L"N\u00DAM 7"},      {199, L"INICIO"},          {207, L"FIN"},
            {272, L"(1) BOT\u00D3N JOY 0"}, {452, L"RAT\u00D3N BOT\u00D3N 0"}, {0, L""},
         },
         L"NINGUNO", nullptr},
        // Polish: the letter keys in lower case, the named keys in sentence case, "NIEZNANY" the one name in
        // capitals.
        {"Polish", 5,
         {
            {16, L"q"},           {17, L"w"},
            {30, L"a"},           {32, L"d"},
            {57, L"Spacja"},      {54, L"Prawy Shift"},
            {157, L"Prawy Control"}, {184, L"Prawy Alt"},
            {55, L"Num *"},       {74, L"Num -"},
            {78, L"Num +"},       {1, L"Esc"},
            {28, L"Enter"},       {40, L"'"},
            {452, L"Lewy przycisk myszy"}, {272, L"(1) Guzik joysticka 0"},
            {305, L"(2) Joystick w d\u00F3\u0142"}, {454, L"\u015Arodkowy przycisk myszy"},
            {84, L"NIEZNANY-84"},
         },
         nullptr, nullptr},
        // Czech: the English names of most keys, the Czech space bar, right-hand keys, joystick and mouse, and the
        // default name of a code without one.
        {"Czech", 6,
         {
            {57, L"Mezern\u00EDk"},       {54, L"Prav\u00FD Shift"},     {157, L"Prav\u00FD Ctrl"},
            {184, L"Prav\u00FD Alt"},      {141, L"Num ="},               {16, L"Q"},
            {1, L"Esc"},                   {256, L"(1) JOY NAHORU"},      {257, L"(1) JOY DOL\u016E"},
            {277, L"(1) JOY TL. 5"},       {448, L"MY\u0160 NAHORU"},     {452, L"TL. MY\u0160I 0"},
            {84, L"NEZN\u00C1M\u00C1-84"}, {28, L"Enter"},               {0, L""},
         },
         nullptr, nullptr},
        // Russian: the row's own names of a few keys, the English names of all the others (the rare keys included)
        // and the default name of a code without one.
        {"Russian", 7,
         {
            {57, L"\u041F\u0440\u043E\u0431\u0435\u043B"},
            {14, L"backspace"},
            {54, L"\u041F\u0440\u0430\u0432\u044B\u0439 Shift"},
            {56, L"\u041B\u0435\u0432\u044B\u0439 Alt"},
            {184, L"\u041F\u0440\u0430\u0432\u044B\u0439 Alt"},
            {86, L"< > |"},
            {448, L"\u041C\u044B\u0448\u044C \u0432\u0432\u0435\u0440\u0445"},
            {450, L"\u041B\u0435\u0432\u0430\u044F \u043A\u043D\u043E\u043F\u043A\u0430 \u043C\u044B\u0448\u0438"},
            {452, L"\u041A\u043D\u043E\u043F\u043A\u0430 \u043C\u044B\u0448\u0438 0"},
            {16, L"Q"},
            {156, L"Num Enter"},
            {272, L"(1) JOYBUTTON0"},
            {84, L"\u041D\u0415\u0418\u0417\u0412\u0415\u0421\u0422\u041D\u041E-84"},
            {0, L""},
         },
         nullptr, nullptr},
        // Portuguese: every key name the English one but the space bar's.
        {"Portuguese", 8,
         {
            {57, L"Espa\u00E7o"},     {16, L"Q"},               {17, L"W"},
            {30, L"A"},               {44, L"Z"},               {28, L"Enter"},
            {84, L"UNKNOWN-84"},      {1, L"Esc"},              {54, L"Right Shift"},
            {40, L"'"},               {200, L"\x05"},           {272, L"(1) JOYBUTTON0"},
            {305, L"(2) JOYDOWN"},    {450, L"MOUSELEFT"},      {452, L"MOUSE BUTTON 0"},
         },
         nullptr, nullptr},
        // Dutch: the keys of a keyboard with A and Q, Z and W exchanged, by code; every other key keeps its English
        // name.
        {"Dutch", 9,
         {
            {16, L"A"},  {17, L"Z"},  {30, L"Q"},      {44, L"W"},          {26, L"^"},          {27, L"$"},
            {39, L"m"},  {40, L"\u00B5"}, {41, L"\u00B2"}, {50, L"?"},      {51, L"."},          {52, L","},
            {53, L"="},  {57, L"Spatiebalk"}, {28, L"Enter"}, {32, L"D"},    {31, L"S"},          {1, L"Esc"},
            {84, L"UNKNOWN-84"},
         },
         nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LanguageRig rig;
        rig.lang().setLanguage(r.row);
        for (const auto& [code, name] : r.keys) EXPECT_EQ(keyName(rig, code), name) << code;
        if (r.none) {
            EXPECT_EQ(std::wstring(rig.lang().getText(12)), r.none);
        }
        if (r.code84) {
            EXPECT_EQ(keyName(rig, 84), r.code84);
        }
    }
}

// Italian texts that take arguments, and percent signs no one formats.
TEST(Language, ItalianFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(3);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"Ciao, Tester!");
    EXPECT_EQ(lang.formatText(684, 3), L"Tentativo 3: Nessuna risposta.");
    EXPECT_EQ(lang.formatText(747, 5, 31), L"Sbloccato: 5/31");
    EXPECT_EQ(lang.formatText(1438, 1), L"Capitolo 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"Ondata 1");
    EXPECT_EQ(lang.formatText(647, L"5.03", 5.02), L"Occorre almeno la versione 5.03 del gioco (tu hai la 5.02).");
    EXPECT_EQ(lang.formatText(1558, keyName(rig, 28).c_str(), keyName(rig, 39).c_str()),
              L"Premi \x1E{ffff00}INVIO\x1E{000001} o \x1E{ffff00}\u00F2\x1E{000001} per aprire il fuoco.");
    EXPECT_NE(lang.getText(785).find(L"del 25% le apparizioni"), std::wstring::npos);
    EXPECT_NE(lang.getText(839).find(L"del 90% in"), std::wstring::npos);
    EXPECT_EQ(lang.getText(755).find(L'%'), std::wstring::npos);
}

// Polish texts that take arguments, the speed test's one decimal, and
// percent signs no one formats.
TEST(Language, PolishFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(5);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"Witaj, Tester!");
    EXPECT_EQ(lang.formatText(602, 20.0), L"Potrzeba co najmniej 20.0 klatek na sekund\u0119.");
    EXPECT_EQ(lang.formatText(600, 57.3), L"\u015Arednia liczba klatek na sekund\u0119: 57.3");
    EXPECT_EQ(lang.formatText(747, 5, 31), L"Odblokowa\u0142e\u015B 5 z 31");
    EXPECT_EQ(lang.formatText(1438, 1), L"Rozdzia\u0142 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"Fala 1");
    EXPECT_EQ(lang.formatText(657, L"Tester"), L"Gracz 'Tester' do\u0142\u0105czy\u0142 do gry.");
    EXPECT_EQ(lang.formatText(1558, keyName(rig, 57).c_str(), keyName(rig, 28).c_str()),
              L"Naci\u015Bnij \x1E{ffff00}Spacja\x1E{000001} lub \x1E{ffff00}Enter\x1E{000001}, aby otworzy\u0107 ogie\u0144.");
    // Shown as they stand, through no formatter: the sign and the word after it.
    EXPECT_NE(lang.getText(797).find(L"+10% do punktacji"), std::wstring::npos);
    EXPECT_NE(lang.getText(803).find(L"+20% do punktacji"), std::wstring::npos);
    EXPECT_NE(lang.getText(755).find(L"Pokazuje % obra\u017Ce\u0144"), std::wstring::npos);
    EXPECT_EQ(lang.getText(1561), L"Rada: Unikasz przegrzania broni|obserwuj\u0105c wska\u017Anik w lewym g\u00F3rnym rogu.");
}

// Dutch texts that take arguments, each given the English arguments, and
// the percent signs no one formats.
TEST(Language, DutchFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(9);
    struct Case {
        std::wstring actual;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {lang.formatText(470, L"Tester"), L"Hallo, Tester!"},
        {lang.formatText(624, 404), L"Mislukt met statuscode: 404"},
        {lang.formatText(643, L"58.023"), L"Foutgegevens worden ge\u00FCpload (58.023 bytes)."},
        {lang.formatText(747, 5, 31), L"Vrijgespeeld: 5/31"},
        {lang.formatText(1438, 1), L"Hoofdstuk 1"},
        {lang.formatText(1439, 12), L"Golf 12"},
        {lang.formatText(1556, L"T"), L"Druk op \x1E{ffff00}T\x1E{000001} om met andere spelers te chatten."},
        {lang.formatText(1557, L"Z", L"S", L"Q", L"D"),
         L"Vlieg rond met je muis of toetsenbord (\x1E{ffff00}Z\x1E{000001}, \x1E{ffff00}S\x1E{000001}, "
         L"\x1E{ffff00}Q\x1E{000001}, \x1E{ffff00}D\x1E{000001})."},
        {lang.formatText(1558, keyName(rig, 57).c_str(), keyName(rig, 28).c_str()),
         L"Druk op \x1E{ffff00}Spatiebalk\x1E{000001} of \x1E{ffff00}Enter\x1E{000001} om te vuren."},
        {lang.formatText(1560, L"Enter", L"Ctrl"),
         L"Tip: verzamel voedsel om raketten te verdienen.|Lanceer raketten met \x1E{ffff00}Enter\x1E{000001} of "
         L"\x1E{ffff00}Ctrl\x1E{000001}."},
        {lang.formatText(1568, L"Esc"),
         L"Tip: druk op \x1E{ffff00}Esc\x1E{000001} om het spel te pauzeren en het menu te openen."},
        {lang.formatText(1572, L"Orvantis", L"Quilvane"), L"Orvantis en Quilvane zijn handelsmerken van Dorian Kestrelwood."},
        // Network messages stay English, their formats with them.
        {lang.formatText(647, L"1.30", 1.25), L"You need at least version 1.30 of the game (you have 1.25)."},
        {lang.formatText(657, L"Tester"), L"Player 'Tester' joined."},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << i;
    EXPECT_NE(lang.getText(797).find(L"Score +10%"), std::wstring::npos);
    EXPECT_NE(lang.getText(803).find(L"Score +20%"), std::wstring::npos);
    EXPECT_EQ(lang.getText(755), L"Toont % schade per golf.");
}

// French texts that take arguments: the no-break space before the marks, the
// degree sign, and a key name that is a percent sign given to a tip.
TEST(Language, FrenchFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(1);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"Bonjour, Tester\u00A0!");
    EXPECT_EQ(lang.formatText(684, 3), L"Tentative n\u00B03\u00A0: pas de r\u00E9ponse.");
    EXPECT_EQ(lang.formatText(647, L"5.03", 5.02),
              L"Il vous faut au moins la version 5.03 du jeu (vous avez la 5.02).");
    EXPECT_EQ(lang.formatText(600, 59.94), L"Moyenne d'images par seconde\u00A0: 59.9");
    EXPECT_EQ(lang.formatText(747, 3, 40), L"D\u00E9bloqu\u00E9\u00A0: 3/40");
    EXPECT_EQ(lang.formatText(1438, 1), L"Chapitre 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"Vague 1");
    EXPECT_EQ(lang.formatText(1556, keyName(rig, 40).c_str()),
              L"Appuyez sur \x1E{ffff00}%\x1E{000001} pour discuter avec les autres joueurs.");
    // A percent sign that no one formats is drawn as it is.
    EXPECT_NE(lang.getText(781).find(L"20\u00A0% (en solo uniquement)"), std::wstring::npos);
}

// Spanish texts that take arguments: the opening marks, the ordinal sign, a
// key name with its final space inside a tip's highlight, and a percent sign
// no one formats.
TEST(Language, SpanishFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(4);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"\u00A1Hola, Tester!");
    EXPECT_EQ(lang.formatText(684, 3), L"Intento n\u00BA 3: sin respuesta.");
    EXPECT_EQ(lang.formatText(1438, 1), L"Cap\u00EDtulo 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"Oleada 1");
    EXPECT_EQ(lang.formatText(1556, keyName(rig, 56).c_str()),
              L"Pulsa \x1E{ffff00}ALT \x1E{000001} para chatear con otros jugadores.");
    EXPECT_NE(std::wstring(lang.getText(839)).find(L"del 90% en"), std::wstring::npos);
    EXPECT_EQ(std::wstring(lang.getText(746)), L"Desbloquear \x0E ");
}

// German texts that take arguments, and a percent sign that no one formats.
TEST(Language, GermanFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(2);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"Hallo Tester!");
    EXPECT_EQ(lang.formatText(684, 3), L"3. Versuch: Keine Antwort.");
    EXPECT_EQ(lang.formatText(658, L"Tester"), L"Spieler 'Tester' hat das Spiel verlassen.");
    EXPECT_EQ(lang.formatText(747, 3, 40), L"freigeschaltet: 3/40");
    EXPECT_EQ(lang.formatText(1438, 1), L"Kapitel 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"Welle 1");
    EXPECT_EQ(lang.getText(838), L"Verliehen f\u00FCr 90% gesammelte M\u00FCnzen in einer Welle");
    EXPECT_EQ(lang.getText(1134), L"\u00DCBERHITZUNG!");
}

// Russian texts that take arguments: each takes the English arguments, in
// their order, wherever the sentence puts them.
TEST(Language, RussianFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(7);
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"\u041F\u0440\u0438\u0432\u0435\u0442, Tester!");
    EXPECT_EQ(lang.formatText(684, 3), L"\u041F\u043E\u043F\u044B\u0442\u043A\u0430 3: \u043D\u0435\u0442 \u043E\u0442\u0432\u0435\u0442\u0430.");
    EXPECT_EQ(lang.formatText(747, 3, 40), L"\u041E\u0442\u043A\u0440\u044B\u0442\u043E: 3/40");
    EXPECT_EQ(lang.formatText(1438, 1), L"\u0413\u043B\u0430\u0432\u0430 1");
    EXPECT_EQ(lang.formatText(1439, 1), L"\u0412\u043E\u043B\u043D\u0430 1");
    EXPECT_EQ(lang.formatText(647, L"1.2", 1.05),
              L"\u041D\u0443\u0436\u043D\u0430 \u0432\u0435\u0440\u0441\u0438\u044F \u0438\u0433\u0440\u044B "
              L"\u043D\u0435 \u043D\u0438\u0436\u0435 1.2 (\u0443 \u0432\u0430\u0441 1.05).");
    EXPECT_EQ(lang.formatText(1558, L"A", L"B"),
              L"\u041D\u0430\u0436\u043C\u0438\u0442\u0435 \x1E{ffff00}A\x1E{000001} \u0438\u043B\u0438 "
              L"\x1E{ffff00}B\x1E{000001}, \u0447\u0442\u043E\u0431\u044B \u043E\u0442\u043A\u0440\u044B\u0442\u044C "
              L"\u043E\u0433\u043E\u043D\u044C.");
    EXPECT_EQ(lang.formatText(1640, L"x"), L"Failed to create lobby: x.");
    EXPECT_EQ(lang.getText(838), L"\u0417\u0430 \u0441\u0431\u043E\u0440 90% \u043C\u043E\u043D\u0435\u0442 "
                                 L"\u0432 \u043E\u0434\u043D\u043E\u0439 \u0432\u043E\u043B\u043D\u0435");
}

// The system's language picks the Russian row by its code, when the row is enabled.
TEST(Language, RussianSystemLanguage) {
    LanguageRig rig;
    Language& lang = rig.lang();
    struct Case {
        const wchar_t* mask;
        const wchar_t* system;
        int chosen;
    };
    const Case cases[] = {
        {L"", L"ru_RU.UTF-8", 7},
        {L"", L"RU", 0},
        {L"1111111011", L"ru_RU.UTF-8", 0},
    };
    for (const Case& c : cases) {
        rig.engine().languageMask = c.mask;
        EXPECT_EQ(lang.chooseLanguage(-1, -2, c.system), c.chosen) << c.system;
    }
}

// Czech texts that take arguments, the chapter before its word, and percent
// signs a space after their number that no one formats.
TEST(Language, CzechFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(6);
    EXPECT_EQ(lang.formatText(1438, 3), L"3. kapitola");
    EXPECT_EQ(lang.formatText(1439, 1), L"1. vlna");
    EXPECT_EQ(lang.formatText(470, L"Tester"), L"Ahoj, Tester!");
    EXPECT_EQ(lang.formatText(684, 3), L"Pokus 3: Bez odpov\u011Bdi.");
    EXPECT_EQ(lang.formatText(747, 5, 31), L"Odem\u010Deno: 5/31");
    EXPECT_EQ(lang.formatText(647, L"5.03", 5.02), L"Pot\u0159ebuje\u0161 aspo\u0148 verzi hry 5.03 (m\u00E1\u0161 5.02).");
    EXPECT_EQ(lang.formatText(658, L"Tester"), L"Hr\u00E1\u010D \u201ETester\u201C opustil hru.");
    EXPECT_EQ(lang.getText(838), L"Za sebr\u00E1n\u00ED 90 % minc\u00ED v jedn\u00E9 vln\u011B");
    EXPECT_NE(lang.getText(1323).find(L"98 % povrchu"), std::wstring::npos);
    EXPECT_EQ(lang.getText(1640), L"");
    EXPECT_EQ(lang.getText(1641), L"");
}

// Portuguese: each of the 25 formats, given the English arguments, uses
// exactly them, in their order.
TEST(Language, PortugueseFormattedTexts) {
    LanguageRig rig;
    Language& lang = rig.lang();
    lang.setLanguage(8);
    struct Case {
        std::wstring actual;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {lang.formatText(470, L"Tester"), L"Ol\u00E1, Tester!"},
        {lang.formatText(600, 57.3), L"Average frames per second: 57.3"},
        {lang.formatText(602, 20.0), L"You need at least 20 frames per second."},
        {lang.formatText(624, 404), L"Falhou com o c\u00F3digo de status: 404"},
        {lang.formatText(643, L"58.023"), L"Enviando dados do erro (58.023 bytes)."},
        {lang.formatText(647, L"5.05", 5.0), L"You need at least version 5.05 of the game (you have 5.00)."},
        {lang.formatText(648, L"5.05", 5.0), L"Server must be at least version 5.05 of the game (it's 5.00)."},
        {lang.formatText(649, L"host"), L"Connected to host"},
        {lang.formatText(650, L"host"), L"Disconnected from host"},
        {lang.formatText(657, L"Tester"), L"Player 'Tester' joined."},
        {lang.formatText(658, L"Tester"), L"Player 'Tester' has left the game."},
        {lang.formatText(673, L"busy"), L"Received error: busy"},
        {lang.formatText(674, L"host"), L"Matched with: host"},
        {lang.formatText(684, 3), L"Attempt 3: No response."},
        {lang.formatText(747, 5, 31), L"Desbloqueados: 5/31"},
        {lang.formatText(1438, 1), L"Cap\u00EDtulo 1"},
        {lang.formatText(1439, 1), L"Onda 1"},
        {lang.formatText(1556, L"Enter"), L"Aperte \x1E{ffff00}Enter\x1E{000001} para conversar com os outros jogadores."},
        {lang.formatText(1557, L"W", L"S", L"A", L"D"),
         L"Use o mouse ou o teclado (\x1E{ffff00}W\x1E{000001}, \x1E{ffff00}S\x1E{000001}, \x1E{ffff00}A\x1E{000001}, "
         L"\x1E{ffff00}D\x1E{000001}) para voar."},
        {lang.formatText(1558, keyName(rig, 57).c_str(), keyName(rig, 28).c_str()),
         L"Aperte \x1E{ffff00}Espa\u00E7o\x1E{000001} ou \x1E{ffff00}Enter\x1E{000001} para abrir fogo."},
        {lang.formatText(1560, L"M", L"N"),
         L"Dica: colete comida para ganhar m\u00EDsseis.|Lance m\u00EDsseis com \x1E{ffff00}M\x1E{000001} ou "
         L"\x1E{ffff00}N\x1E{000001}."},
        {lang.formatText(1568, L"Esc"),
         L"Dica: aperte \x1E{ffff00}Esc\x1E{000001} para pausar o jogo e abrir o menu do jogo."},
        {lang.formatText(1572, L"A", L"B"), L"A e B s\u00E3o marcas registradas de Dorian Kestrelwood."},
        {lang.formatText(1640, L"timeout"), L"Failed to create lobby: timeout."},
        {lang.formatText(1641, L"timeout"), L"Failed to join lobby: timeout."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    // Shown as they stand, through no formatter.
    EXPECT_EQ(lang.getText(838), L"Concedida por coletar 90% das moedas em uma onda");
    EXPECT_EQ(lang.getText(1323), L"98% da superf\u00EDcie \u00E9 coberta por oceano.|O resto \u00E9 coberto por galinhas.");
}
