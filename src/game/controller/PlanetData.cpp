/*
 * Answers questions about a planet from constant tables, and builds the tip texts in the current
 * language. A planet number indexes the planet table; the music number found there indexes the
 * table of resource names, through which the stream is looked up. Nothing is stored in the object,
 * so the calls may come in any order. The tips also read the input mode and the player's key and
 * mouse settings, so the same tip number can give different texts.
 */
#include "game/controller/PlanetData.h"

#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/language/Language.h"
#include "app/Global.h"
#include "engine/language/StringIds.h"
#include "platform/WideText.h"

namespace {

constexpr int TOUCH_INPUT_MODE = 2;
// The mouse action that fires a missile.
constexpr int MOUSE_MISSILE = 2;
// Bit n set: the ship jumps through hyperspace after planet n.
constexpr unsigned HYPERSPACE_MASK = 855;

// An empty levelFile means the planet has no level, and SceneryLoader::load() then stops after
// clearing the old scenery.
struct Planet {
    int sceneryKind;
    const wchar_t* levelFile;
    int music;
};

// Indexed by planet number, so the order of the entries matters. Planet 3, for example, has
// scenery kind 2, the water level and music 6, which musicNames turns into "musicWin".
constexpr Planet planets[PlanetData::NUM_PLANETS] = {
    {1, L"", 1}, {1, L"", 2},                     {1, L"", 3}, {2, L"./levels/water.lev", 6},
    {1, L"", 1}, {3, L"./levels/cave.lev", 2},    {1, L"", 3}, {4, L"./levels/storm.lev", 1},
    {1, L"", 2}, {1, L"", 3},                     {5, L"./levels/earth.lev", 6}, {1, L"", 7},
};

// Slot 0 stands for no music. The range checks below use the literal 8, so they must change
// together with this table.
constexpr const wchar_t* musicNames[9] = {
    L"",           L"musicGame1", L"musicGame2", L"musicGame3", L"musicBossFight",
    L"musicVillain", L"musicWin", L"musicTheme", L"musicWindHowl",
};

std::wstring planetText(int id) { return OQA->pLanguage->getText(id); }

// Without an input object this is false, and the tips take their mouse and keyboard wording.
bool touchMode() { return OQA->pInput && OQA->pInput->inputMode == TOUCH_INPUT_MODE; }

std::wstring planetKeyName(int code) {
    return OQA->pInput ? OQA->pInput->getKeyName(code) : std::wstring();
}

}  // namespace

int PlanetData::getSceneryType(int planet) const {
    OQA_ASSERT(planet>=0 && planet<12);
    return planets[planet].sceneryKind;
}

std::wstring PlanetData::getLevelFile(int planet) const {
    OQA_ASSERT(planet>=0 && planet<12);
    return planets[planet].levelFile;
}

bool PlanetData::enterHyperspace(int planet) const {
    OQA_ASSERT(planet<12);
    // 855 is 1101010111 in binary, so planets 0, 1, 2, 4, 6, 8 and 9 jump and the others do not.
    // The sign is tested first because a shift by a negative count is undefined; a negative planet
    // simply answers false.
    return planet >= 0 && ((HYPERSPACE_MASK >> planet) & 1u) != 0;
}

std::wstring PlanetData::getTipText(int tipIndex) const {
    const bool touch = touchMode();
    switch (tipIndex) {
        case 0:
            return planetText(touch ? TEXT_IOS_TIPAUTOFIRE : TEXT_TIPAUTOFIRE);
        case 1: {
            if (touch) return planetText(TEXT_IOS_TIPMISSILES);
            // A missile button outside the three named ones has no name.
            std::wstring button;
            // The fallback 4 lies outside the named buttons, so without settings the button name
            // stays empty.
            const int n = GLOBAL ? GLOBAL->config.mouseButtons[MOUSE_MISSILE] : 4;
            // Needs the text ids of the three buttons to be consecutive, in the order of the
            // button numbers.
            if (n >= 0 && n <= 2) button = planetText(TEXT_ENUMCONTROLSMOUSEBUTTON0 + n);
            const std::wstring key =
                planetKeyName(GLOBAL ? GLOBAL->config.keyBindings[GameConfiguration::KEY_MISSILE][0] : 0);
            return formatString(planetText(TEXT_TIPMISSILES).c_str(), button.c_str(), key.c_str());
        }
        case 2:
            return planetText(TEXT_TIPHEAT);
        case 3:
            return planetText(touch ? TEXT_CONTROLMETHODCHANGE : TEXT_TIPSIMULTANEOUSFIRE);
        case 4:
            return planetText(TEXT_TIPOVERHEAT);
        case 5:
            return planetText(TEXT_TIPSLOWFIRE);
        case 6:
            return planetText(TEXT_TIPKEYS);
        case 7:
            return planetText(TEXT_TIPWEAKNESS);
        case 8:
            if (touch) return L"";
            return formatString(planetText(TEXT_TIPPAUSE).c_str(), planetKeyName(DIK_ESCAPE).c_str());
        case 9:
            return planetText(TEXT_TIPRESISTMISSILES);
        default:
            return L"";
    }
}

std::wstring PlanetData::getGameOverHint(int, int) const { return L""; }

int PlanetData::getPlanetMusic(int planet) const {
    if (planet < 0 || planet >= NUM_PLANETS) OQA_FATAL(L"Should not be here");
    return planets[planet].music;
}

int PlanetData::getStarfieldStyle(int planet) const {
    if (planet < 0 || planet > NUM_PLANETS) OQA_FATAL(L"Should not be here");
    return STARFIELD_DEFAULT;
}

SoundStream* PlanetData::musicEnum2SoundStream(int musicNumber) const {
    if (musicNumber < 0 || musicNumber > 8) OQA_FATAL(L"Should not be here.");
    if (musicNumber == 0) return nullptr;
    // The cast is unchecked: every name in the table must belong to a SoundStream resource.
    return static_cast<SoundStream*>(OQA->pResourceManager->find(musicNames[musicNumber], true));
}

const wchar_t* PlanetData::getMusicName(int musicNumber) {
    // Unlike musicEnum2SoundStream(), a number out of range gives the empty name here and is not
    // fatal.
    return musicNumber >= 0 && musicNumber <= 8 ? musicNames[musicNumber] : L"";
}
