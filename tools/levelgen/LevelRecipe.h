#pragma once
// What tells the four scenery levels apart: the rail's course, the ground
// they have, their tints and sprites and what the pilot says on the way.
#include <cstdint>
#include <vector>

namespace levelgen {

struct LevelRecipe {
    enum Ground {
        // A sea floor under the rail.
        FLOOR,
        // A floor and a ceiling: a tunnel.
        TUNNEL,
        // Open ground under the rail from a section on (before it, sky).
        SURFACE,
    };

    // Who comes in the sections: each planet's enemies and hazards.
    enum Cast {
        CAST_WATER,
        CAST_CAVE,
        CAST_STORM,
        CAST_EARTH,
    };

    // The level's name, its file in the levels archive, the generator's seed.
    const wchar_t* name;
    const char* file;
    Ground ground;
    // Type-2 node 0 and node 10 heights; intermediate nodes wander by up to
    // railWander around the straight line between them.
    float startY;
    float endY;
    float railWander;
    // Camera speed on the rail, units per second, and the distance along x
    // between two type-2 nodes.
    float railSpeed;
    float sectionWidth;
    // The first section above ground (SURFACE only; 0: all of them).
    int32_t groundFromSection;
    // Tints (0xAABBGGRR) of the rock face, its trims and the plants.
    uint32_t rockTint;
    uint32_t trimTint;
    uint32_t plantTint;
    // A far ridge in the rear parallax layer, and its tint.
    bool bFarRidge;
    uint32_t ridgeTint;
    // Glowing sprites: picture, tint, how many per section.
    const wchar_t* glowPicture;
    uint32_t glowTint;
    int32_t glowsPerSection;
    // Boulders on the ground, each under a helper circle.
    const wchar_t* boulderPicture;
    uint32_t boulderTint;
    // Sky sprites in the parallax layers (clouds), per section.
    const wchar_t* cloudPicture;
    uint32_t cloudTint;
    int32_t cloudsPerSection;
    // What the pilot says, by section (nullptr: nothing); the sections of
    // the safe and the danger zone.
    const wchar_t* bubbles[10];
    int32_t safeZoneSection;
    int32_t dangerZoneSection;
    Cast cast;
};

// The water, cave, storm and earth levels, in that order.
const std::vector<LevelRecipe>& levelRecipes();

}  // namespace levelgen
