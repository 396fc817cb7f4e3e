// Planet data: the planet table, the music table, the tips in both input
// modes and the fatal edges.
#include "game/controller/PlanetData.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Global.h"
#include "engine/core/ResourceManager.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"

namespace {

// A Global that builds no main menu and returns a null context manager. The tests need it for its
// config, where the tips look up the missile key and mouse button.
struct TipGlobal : Global {
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// The rig is declared first, so it is built before the other members and outlives them.
struct PlanetDataTest : testing::Test {
    LanguageRig rig;
    TipGlobal global;
    PlanetData data;

    // The expected tips are the English ones, which language 0 selects.
    PlanetDataTest() {
        GLOBAL = &global;
        rig.lang().setLanguage(0);
    }
    // Runs before the members are destroyed, so GLOBAL never points at a dead object.
    ~PlanetDataTest() override { GLOBAL = nullptr; }
};

}  // namespace

// Planets with a level file of their own have a scenery type above 1 and no hyperspace; planet 11
// has neither a level nor hyperspace.
TEST_F(PlanetDataTest, PlanetTable) {
    struct Case {
        int planet;
        int scenery;
        const wchar_t* level;
        bool hyperspace;
        int music;
    };
    const Case cases[] = {
        {0, 1, L"", true, 1},   {1, 1, L"", true, 2},
        {2, 1, L"", true, 3},   {3, 2, L"./levels/water.lev", false, 6},
        {4, 1, L"", true, 1},   {5, 3, L"./levels/cave.lev", false, 2},
        {6, 1, L"", true, 3},   {7, 4, L"./levels/storm.lev", false, 1},
        {8, 1, L"", true, 2},   {9, 1, L"", true, 3},
        {10, 5, L"./levels/earth.lev", false, 6}, {11, 1, L"", false, 7},
    };
    int mask = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        EXPECT_EQ(data.getSceneryType(c.planet), c.scenery);
        EXPECT_EQ(data.getLevelFile(c.planet), c.level);
        EXPECT_EQ(data.enterHyperspace(c.planet), c.hyperspace);
        EXPECT_EQ(data.getPlanetMusic(c.planet), c.music);
        EXPECT_EQ(data.getStarfieldStyle(c.planet), 0);
        EXPECT_EQ(data.getGameOverHint(c.planet, 3), L"");
        if (c.hyperspace) mask |= 1 << c.planet;
    }
    // The same flags as one number, bit n for planet n: planets 0, 1, 2, 4, 6, 8 and 9 give 1 + 2
    // + 4 + 16 + 64 + 256 + 512 = 855.
    EXPECT_EQ(mask, 855);
    // The starfield style accepts one planet number more than the other lookups, which end the
    // program at 12.
    EXPECT_EQ(data.getStarfieldStyle(12), 0);
    EXPECT_EQ(data.getNumWaves(), 10);
}

TEST_F(PlanetDataTest, MusicNames) {
    const wchar_t* names[9] = {L"",           L"musicGame1", L"musicGame2", L"musicGame3", L"musicBossFight",
                               L"musicVillain", L"musicWin",  L"musicTheme", L"musicWindHowl"};
    // Wrapping the name in a wstring compares the text, not the addresses of two literals.
    for (int n = 0; n < 9; n++) EXPECT_EQ(std::wstring(PlanetData::getMusicName(n)), names[n]) << n;
    // Music 0 means silence: a null stream, not the fatal end that an unknown number meets.
    EXPECT_EQ(data.musicEnum2SoundStream(0), nullptr);
}

// Mode 1 words the tips for mouse and keyboard, mode 2 for touch. The pause tip has no touch
// wording and comes back empty, as do the numbers outside the list, 10 and -1.
TEST_F(PlanetDataTest, TipsInBothInputModes) {
    rig.in().keyNames[1] = L"Esc";
    rig.in().keyNames[57] = L"Space";
    global.config.keyBindings[GameConfiguration::KEY_MISSILE][0] = 57;
    // The slot belongs to the missile and the value is the mouse button: 1 is named Right-click.
    global.config.mouseButtons[2] = 1;
    // The brace ends the hex escape; a hex digit straight after it would be read as part of the
    // character.
    const std::wstring yellow = L"\x1e{ffff00}", plain = L"\x1e{000001}";
    struct Case {
        int tip;
        int inputMode;
        std::wstring expected;
    };
    const Case cases[] = {
        {0, 1, L"Tip: Tap the fire button for single shots,|or hold it down for continuous fire."},
        {0, 2, L"Tip: Tap the screen for single shots,|or hold your finger down for continuous fire."},
        {1, 1,
         L"Tip: Collect food items to earn missiles.|Launch missiles with " + yellow + L"Right-click" + plain +
             L" or " + yellow + L"Space" + plain + L"."},
        {1, 2, L"Tip: Collect food items to earn missiles.|Launch missiles by pressing the \"missile\" button."},
        {2, 1, L"Tip: Stop weapons from overheating by monitoring your heat gauge at the top-left."},
        {7, 2, L"Tip: Bosses have strengths or weaknesses|against particular weapons. Experiment!"},
        {8, 1, L"Tip: Press " + yellow + L"Esc" + plain + L" to pause the game and bring up the in-game menu."},
        {8, 2, L""},
        {9, 1, L"Tip: Certain enemies are missile-resistant."},
        {10, 1, L""},
        {-1, 1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tip << " mode " << c.inputMode);
        rig.in().inputMode = c.inputMode;
        EXPECT_EQ(data.getTipText(c.tip), c.expected);
    }
    // A missile button without a name leaves its place empty.
    rig.in().inputMode = 1;
    global.config.mouseButtons[2] = 4;
    // The colour marks stay although nothing stands between them, so the sentence around the name
    // is unchanged.
    EXPECT_NE(data.getTipText(1).find(L"with " + yellow + plain + L" or"), std::wstring::npos);
}

using PlanetDataDeathTest = PlanetDataTest;

// Each call uses the first number past a table's end or the one before its start. regexLiteral is
// there because the expected text is matched as a pattern, where a full stop would match any
// character.
TEST_F(PlanetDataDeathTest, FatalEdges) {
    EXPECT_FATAL(data.enterHyperspace(12), regexLiteral("planet<12"));
    EXPECT_FATAL(data.getPlanetMusic(12), "Should not be here\n");
    EXPECT_FATAL(data.getPlanetMusic(-1), "Should not be here\n");
    EXPECT_FATAL(data.getStarfieldStyle(13), "Should not be here\n");
    EXPECT_FATAL(data.musicEnum2SoundStream(9), regexLiteral("Should not be here.\n"));
    EXPECT_FATAL(data.getSceneryType(12), "Assertion");
    EXPECT_FATAL(data.getLevelFile(-1), "Assertion");
    // Each music number names its resource, which must exist.
    ResourceManager resources;
    // With an empty manager in place the lookup gets as far as the missing resource, and the
    // message names it.
    OQA->pResourceManager = &resources;
    EXPECT_FATAL(data.musicEnum2SoundStream(6), "musicWin");
    // Cleared before the local manager goes out of scope, or OQA would keep a dangling pointer.
    OQA->pResourceManager = nullptr;
}
