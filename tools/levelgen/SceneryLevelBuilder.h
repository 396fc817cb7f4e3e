#pragma once
// Builds one scenery level from its recipe through the game's own classes,
// with the level set as the one being edited: the editor hands out the
// editor UIDs and each object's netPostReplicate names its home list.
//
//   ManifestPictures pictures;
//   SceneryLevelBuilder builder(levelRecipes()[0], pictures);
//   EditorLevel* level = builder.build(&error);   // NULL: error says why
#include <cstdint>
#include <string>
#include <vector>

#include "LevelRandom.h"
#include "RailPlan.h"

class A99Object;
class EditorLevel;
class EditorTerrain;
class OqaBase;
class Quad;

namespace levelgen {

class ManifestPictures;
struct LevelRecipe;

class SceneryLevelBuilder {
public:
    // The ship's rectangle around the camera at zoom 1 (left, top, right,
    // bottom), and how far the ground keeps off it.
    static constexpr float SHIP_LEFT = -380.0f;
    static constexpr float SHIP_TOP = 210.0f;
    static constexpr float SHIP_RIGHT = 380.0f;
    static constexpr float SHIP_BOTTOM = -190.0f;
    static constexpr float CLEARANCE = 12.0f;
    // Terrain columns this far apart.
    static constexpr int32_t COLUMN_WIDTH = 32;

    SceneryLevelBuilder(const LevelRecipe& recipe, ManifestPictures& pictures);

    // The level, not being edited any more; NULL with the reason when a
    // picture is not registered.
    EditorLevel* build(std::string* error);

    // netPostReplicate (the home list), netPostReplicateLate, appended to
    // the list or to the home list.
    static void file(OqaBase* object, OqaBase* list);

private:
    // A ground strip: the x of its columns and its edge towards the rail.
    struct Ground {
        EditorTerrain* terrain;
        float x0;
        std::vector<float> surface;
        bool bCeiling;
    };

    const LevelRecipe& recipe;
    ManifestPictures& pictures;
    LevelRandom random;
    RailPlan rail;
    EditorLevel* level = nullptr;
    std::string failure;
    // Smooth noise: three waves of random length and phase.
    float waves[3][2] = {};

    Quad* picture(const wchar_t* name, const char* user);

    void addRail();
    // Floors and ceilings keep off the ship rectangle at every rail point.
    void addGround();
    Ground addStrip(float x0, float x1, bool bCeiling, const std::vector<float>& dips);
    void addFarRidge();
    // The rock face and its trims; near ground gets plant patches too.
    void decorate(const Ground& ground, OqaBase* layer, bool bFar);
    void addSprites(const std::vector<Ground>& grounds);
    void addBoulder(const Ground& ground, float x);
    void addClouds();
    void addTriggers();
    // The sections' enemies and hazards, and the boss.
    void addCast();
    // The edge of the floor or the ceiling at x; NAN where there is none.
    float groundEdge(float x, bool bCeiling) const;
    A99Object* addZone(float distance, bool bSafe);
    A99Object* addBubble(float distance, const wchar_t* textID);

    // Noise in [0, 1] along x.
    float noise(float x) const;
    // Where the ground may reach at x: the floor up to, the ceiling down to.
    float floorLimit(float x) const;
    float ceilingLimit(float x) const;
    std::vector<Ground> grounds;
};

}  // namespace levelgen
