// The translated rows end to end on a display of their own, driven by real
// X input: a player whose system speaks French gets the French menus at the
// first start; a player whose system language is unknown gets English and
// picks French on the flags. The other rows: found by the system language,
// not by the same code in capitals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "support/ConfigValue.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

// Quit stands where the other screens have Back.
constexpr int MAIN_QUIT_X = MENU_BACK_X;
// French, the second of ten flags: top row, middle column.
constexpr int FRENCH_FLAG_X = 0;
constexpr int FRENCH_FLAG_Y = 150;
// The main menu's greeting, one line above the middle.
constexpr int GREETING_BOTTOM = 8;
constexpr int GREETING_TOP = 34;
// "Bonjour, Tester !" against "Hello, Tester!": 15 or 16 pixels wider (the
// edges of the letters move by a pixel with the stars behind them), so more
// than one of the greeting font's letters.
constexpr int FRENCH_GREETING_EXTRA = 10;
// Empty sky to the right of the menu, where the pointer covers no text.
constexpr int ASIDE_X = 300;
constexpr int ASIDE_Y = -100;

int greetingWidth(const EndToEnd::Picture& p) { return brightSpanAroundMiddle(p, GREETING_BOTTOM, GREETING_TOP); }

class LanguageEndToEnd : public testing::Test {
protected:
    std::unique_ptr<EndToEnd> game;

    void startWithLang(const char* lang) {
        EndToEnd::Options options;
        options.environment.emplace_back("LANG", lang);
        game = std::make_unique<EndToEnd>(options);
        ASSERT_TRUE(game->start()) << game->report();
    }

    template <class Test>
    ::testing::AssertionResult reach(const char* what, Test test, EndToEnd::Picture* picture = nullptr) {
        return reachScreen(*game, what, test, picture);
    }
    ::testing::AssertionResult clickAt(int x, int y) { return clickOn(*game, x, y); }

    // The logo and the intro skipped, the first profile named; the main
    // menu's picture, kept for review under the name given.
    void reachMainMenuAsTester(EndToEnd::Picture* menu, const char* png) {
        bool bIntroSeen = false;
        skipLogoAndIntro(*game, &bIntroSeen);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
        ASSERT_TRUE(reach("name entry", showsNameEntry));
        ASSERT_TRUE(game->typeText("Tester")) << game->report();
        ASSERT_TRUE(game->pressKey("Return")) << game->report();
        ASSERT_TRUE(game->waitForLog("Changing profile to 'Tester'...")) << game->report();
        ASSERT_TRUE(game->waitForLog("saveUserData(): Saving.")) << game->report();
        ASSERT_TRUE(game->movePointer(ASIDE_X, ASIDE_Y)) << game->report();
        ASSERT_TRUE(reach("main menu", showsMainMenu, menu));
        EXPECT_TRUE(EndToEnd::writePicturePng(*menu, testOutputPath(png)));
    }

    // Quit on the main menu; a clean end; the row the next start takes.
    void quitAndExpectLanguage(const char* row) {
        ASSERT_TRUE(clickAt(MAIN_QUIT_X, MENU_BOTTOM_Y));
        EXPECT_EQ(game->waitForExit(), 0) << game->report();
        EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();
        EXPECT_FALSE(game->logHas("OpenGL error")) << game->report();
        const std::string output = game->programOutput();
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(configValue(readFileBytes(game->userFolder() + "QV5demo.cfg"), "defaultLanguage"), row);
    }
};

}  // namespace

// A French system: the first start finds row 1 by the system language and
// remembers it; the main menu greets in French. An upper-case "FR" names no
// row: English, until the French flag is clicked on the flags the Language
// button restarts into; the greeting is then the first run's.
TEST_F(LanguageEndToEnd, FrenchBySystemLanguageAndByItsFlag) {
    startWithLang("fr_FR.UTF-8");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->waitForLog("Trying to autodetect system language 'fr'...")) << game->report();
    ASSERT_TRUE(game->waitForLog("Found match.")) << game->report();
    EndToEnd::Picture detected;
    reachMainMenuAsTester(&detected, "main-menu-fr-detected.png");
    if (HasFatalFailure()) return;
    quitAndExpectLanguage("1");
    if (HasFatalFailure()) return;

    startWithLang("FR");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->waitForLog("Trying to autodetect system language 'FR'...")) << game->report();
    ASSERT_TRUE(game->waitForLog("Not found.")) << game->report();
    EndToEnd::Picture english;
    reachMainMenuAsTester(&english, "main-menu-en.png");
    if (HasFatalFailure()) return;

    // Options, Language: the flags; French.
    ASSERT_TRUE(clickAt(0, MAIN_OPTIONS_Y));
    ASSERT_TRUE(reach("Options", showsOptions));
    ASSERT_TRUE(clickAt(0, OPTIONS_LANGUAGE_Y));
    ASSERT_TRUE(game->followRestart()) << game->report();
    ASSERT_TRUE(game->waitForLog("Multilanguage mode (-1).")) << game->report();
    ASSERT_TRUE(reach("the flags", showsFlags));
    ASSERT_TRUE(clickAt(FRENCH_FLAG_X, FRENCH_FLAG_Y));
    bool bIntroSeen = false;
    skipLogoAndIntro(*game, &bIntroSeen);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->movePointer(ASIDE_X, ASIDE_Y)) << game->report();
    EndToEnd::Picture chosen;
    ASSERT_TRUE(reach("main menu", showsMainMenu, &chosen));
    EXPECT_TRUE(EndToEnd::writePicturePng(chosen, testOutputPath("main-menu-fr-chosen.png")));
    quitAndExpectLanguage("1");

    const int french = greetingWidth(detected);
    EXPECT_GE(greetingWidth(english), 60);
    EXPECT_GE(french, greetingWidth(english) + FRENCH_GREETING_EXTRA);
    EXPECT_NEAR(greetingWidth(chosen), french, 3);
}

namespace {

struct SystemLanguageRow {
    const char* name;
    // The system language that finds the row.
    const char* lang;
    // The same code in capitals, which names no row; NULL: the row is told
    // from the English menu of an earlier row's run.
    const char* upper;
    // The row's number, as the configuration keeps it.
    const char* row;
};

void PrintTo(const SystemLanguageRow& row, std::ostream* out) { *out << row.name; }

// The main menu's centred captions (Save the World, Hall of Fame, Options,
// Credits), each measured in a band around its button's middle: how much
// their widths differ between two pictures.
int captionWidthChange(const EndToEnd::Picture& a, const EndToEnd::Picture& b) {
    int change = 0;
    for (int y : {-50, -100, -150, -200})
        change += std::abs(brightSpanAroundMiddle(a, y - 8, y + 8) - brightSpanAroundMiddle(b, y - 8, y + 8));
    return change;
}

class LanguageRowEndToEnd : public LanguageEndToEnd, public testing::WithParamInterface<SystemLanguageRow> {
protected:
    // The English main menu of the suite's first run that showed one.
    static EndToEnd::Picture english;
    static bool bEnglishSeen;

    // A start under a system language that names no row: English, row 0
    // saved; its main menu kept as the English one.
    void startInEnglish(const char* lang, const std::string& png) {
        startWithLang(lang);
        if (HasFatalFailure()) return;
        // The system language is the first two letters of LANG.
        ASSERT_TRUE(game->waitForLog("Trying to autodetect system language '" + std::string(lang).substr(0, 2) + "'..."))
            << game->report();
        ASSERT_TRUE(game->waitForLog("Not found.")) << game->report();
        reachMainMenuAsTester(&english, png.c_str());
        if (HasFatalFailure()) return;
        quitAndExpectLanguage("0");
        bEnglishSeen = !HasFailure();
    }
};

EndToEnd::Picture LanguageRowEndToEnd::english;
bool LanguageRowEndToEnd::bEnglishSeen = false;

}  // namespace

// The row's own code finds it at the first start, the menu speaks it and the
// row is saved; where the row asks, the code in capitals names no row and
// gives the English menu. The row's menu captions differ from the English.
TEST_P(LanguageRowEndToEnd, FoundBySystemLanguage) {
    const SystemLanguageRow& row = GetParam();
    const std::string code = std::string(row.lang).substr(0, 2);
    startWithLang(row.lang);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->waitForLog("Trying to autodetect system language '" + code + "'...")) << game->report();
    ASSERT_TRUE(game->waitForLog("Found match.")) << game->report();
    EndToEnd::Picture detected;
    reachMainMenuAsTester(&detected, ("main-menu-" + code + ".png").c_str());
    if (HasFatalFailure()) return;
    quitAndExpectLanguage(row.row);
    if (HasFatalFailure()) return;

    if (row.upper) startInEnglish(row.upper, "main-menu-en-" + code + ".png");
    else if (!bEnglishSeen) startInEnglish("C.UTF-8", "main-menu-en.png");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bEnglishSeen);
    EXPECT_GE(captionWidthChange(detected, english), 10);
}

INSTANTIATE_TEST_SUITE_P(Rows, LanguageRowEndToEnd,
                         testing::Values(SystemLanguageRow{"German", "de_DE.UTF-8", "DE", "2"},
                                         SystemLanguageRow{"Italian", "it_IT.UTF-8", nullptr, "3"},
                                         SystemLanguageRow{"Spanish", "es_ES.UTF-8", nullptr, "4"},
                                         SystemLanguageRow{"Polish", "pl_PL.UTF-8", nullptr, "5"},
                                         SystemLanguageRow{"Czech", "cs_CZ.UTF-8", nullptr, "6"},
                                         SystemLanguageRow{"Russian", "ru_RU.UTF-8", nullptr, "7"},
                                         SystemLanguageRow{"Portuguese", "pt_BR.UTF-8", nullptr, "8"},
                                         SystemLanguageRow{"Dutch", "nl_NL.UTF-8", nullptr, "9"}),
                         [](const testing::TestParamInfo<SystemLanguageRow>& info) { return std::string(info.param.name); });
