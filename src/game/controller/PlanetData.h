#pragma once
// The fixed per-planet facts of the campaign: scenery, level file,
// hyperspace jumps, music, starfield style and the tips between waves.
#include <string>

#include "game/vocabulary/Campaign.h"

class SoundStream;

class PlanetData {
public:
    enum { STARFIELD_DEFAULT = 0 };
    enum { NUM_PLANETS = NUMPLANETS, NUM_WAVES = WAVES_PER_PLANET };
    // Scenery kinds.
    enum { SCENERY_OPENSPACE = 1, SCENERY_WATER = 2, SCENERY_CAVE = 3, SCENERY_STORM = 4, SCENERY_EARTH = 5 };

    int getNumWaves() const { return NUM_WAVES; }
    // Planets 0 to 11; anything else is this program's bug (asserted).
    int getSceneryType(int planet) const;
    std::wstring getLevelFile(int planet) const;
    // Fatal for planet 12 or more.
    bool enterHyperspace(int planet) const;
    // The current language's tip; empty outside 0 to 9.
    std::wstring getTipText(int tipIndex) const;
    std::wstring getGameOverHint(int planet, int waveInPlanet) const;
    // Fatal outside 0 to 11.
    int getPlanetMusic(int planet) const;
    // Fatal outside 0 to 12.
    int getStarfieldStyle(int planet) const;
    // The music resource; NULL for 0; fatal outside 0 to 8.
    SoundStream* musicEnum2SoundStream(int musicNumber) const;
    // The resource name of a music number 1 to 8 (empty for 0).
    static const wchar_t* getMusicName(int musicNumber);
};
