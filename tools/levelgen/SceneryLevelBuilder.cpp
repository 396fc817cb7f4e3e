/*
 * Turns a recipe into an editor level: rail, terrain strips kept clear of the camera's path, their
 * decorations, sprites, clouds, triggers and the cast. The steps draw from one random sequence,
 * which the rail plan has already begun, so their order is part of the result. addGround() fills
 * grounds, which the sprites are placed on and the cast's height queries read, so it must come
 * before both. A step that fails notes the first problem in failure, and build() looks at it once
 * at the end to hand over the level or delete it.
 */
#include "SceneryLevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "LevelCast.h"
#include "LevelRecipe.h"
#include "ManifestPictures.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/editor/ContextEditor.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorSpeechBubble.h"
#include "game/level/EditorTerrain.h"
#include "game/level/EditorZone.h"
#include "game/scenery/SceneryAnimatedQuad.h"
#include "game/scenery/SceneryTerrainDeco.h"
#include "game/scenery/SceneryTerrainDecoMesh.h"
#include "platform/WideText.h"

namespace levelgen {

namespace {

// The rail: how fast the camera changes speed, where the editor looks from.
constexpr float kRailAcceleration = 30.0f;
constexpr float kEditorCameraDepth = -400.0f;
// Sections last this long at their nodes' speeds.
constexpr float kShortestSection = 15.0f;
constexpr float kLongestSection = 40.0f;
// Rail points within this x of a column bound its height: half the ship
// rectangle, a column and a sample step.
constexpr float kBoundReach = SceneryLevelBuilder::SHIP_RIGHT + SceneryLevelBuilder::COLUMN_WIDTH + 8.0f;
// Ground beyond the rail's ends, its thickness, how much its edge varies.
constexpr float kGroundOverhang = 600.0f;
constexpr float kGroundThickness = 700.0f;
constexpr float kGroundRoughness = 16.0f;
// Hollows for the boulders: depth and half width.
constexpr float kDipDepth = 90.0f;
constexpr float kDipHalfWidth = 160.0f;
// Boulders: largest radius, and the picture's rock radius at scale 1.
constexpr float kBoulderMaxRadius = 60.0f;
constexpr float kBoulderPictureRadius = 32.0f;
constexpr double kBoulderWobble = 0.05;
constexpr float kCircleShare = 0.8f;
// Decoration flags: the rock face hangs from the edge into the band, its
// jagged top at the edge (negated, vertical, flipped), trims stand upright
// on the edge, plants rise and fall along a patch.
constexpr int32_t kRockFlags =
    SceneryTerrainDeco::FLAG_NEGATE | SceneryTerrainDeco::FLAG_VERTICAL | SceneryTerrainDeco::FLAG_FLIP_V;
constexpr float kRockFaceHeight = 2.5f;
constexpr int32_t kTrimFlags = SceneryTerrainDeco::FLAG_VERTICAL;
// A decoration's texture runs across the whole texture of its picture, and
// the data set's strip pictures fill a quarter of theirs (64 of 256 texels):
// a piece of four 32-unit columns at texture scale 2 shows one whole frame,
// so strips are laid piece by piece.
constexpr int32_t kPlantFlags =
    SceneryTerrainDeco::FLAG_VERTICAL | SceneryTerrainDeco::FLAG_RISING | SceneryTerrainDeco::FLAG_FALLING;
constexpr int32_t kStripPieceColumns = 4;
constexpr float kStripTextureScale = 2.0f;
// One plant patch per this much ground.
constexpr float kPlantSpacing = 450.0f;
// The far ridge: parallax of its layer, how far above the screen's bottom
// its edge shows.
constexpr float kRidgeParallax = 0.5f;
constexpr float kRidgeLowest = 70.0f;
constexpr float kRidgeRise = 110.0f;
constexpr float kHalfScreenHeight = 240.0f;
// Zones: radius and where they stand from the rail point of their trigger.
constexpr float kZoneRadius = 120.0f;
constexpr float kZoneAheadX = 220.0f;
constexpr float kZoneAboveY = 40.0f;

uint32_t scaleTint(uint32_t tint, float f) {
    uint32_t out = tint & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float channel = static_cast<float>((tint >> shift) & 0xffu) * f;
        out |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return out;
}

}  // namespace

// The plan's constructor already draws its wanders from random, so random must be declared before
// rail in the class. The waves take the next draws: a wavelength and a phase for each.
SceneryLevelBuilder::SceneryLevelBuilder(const LevelRecipe& levelRecipe, ManifestPictures& manifest)
    : recipe(levelRecipe), pictures(manifest), random(levelRecipe.name), rail(levelRecipe, random) {
    for (auto& wave : waves) {
        wave[0] = random.range(500.0f, 1800.0f);
        wave[1] = random.range(0.0f, 2.0f * PI);
    }
}

// Sum of sines over x, a fixed function once the waves are drawn, so asking again for the same x
// gives the same height. The scaling maps sums from -3 to 3 onto 0 to 1; a sum of 1.5 gives 0.75.
float SceneryLevelBuilder::noise(float x) const {
    float sum = 0.0f;
    for (const auto& wave : waves) sum += std::sin(2.0f * PI * x / wave[0] + wave[1]);
    return 0.5f + sum / 6.0f;
}

// Uses the lowest camera point within kBoundReach instead of the one straight above x, because the
// ship's rectangle also reaches sideways: where the rail descends, the ground must already make
// room for the lower points ahead.
float SceneryLevelBuilder::floorLimit(float x) const {
    return rail.lowestNear(x, kBoundReach) + SHIP_BOTTOM - CLEARANCE;
}

float SceneryLevelBuilder::ceilingLimit(float x) const {
    return rail.highestNear(x, kBoundReach) + SHIP_TOP + CLEARANCE;
}

// Keeps just the first failure, so later ones don't hide its cause. Callers get null for an
// unregistered picture and must skip the object they meant to make.
Quad* SceneryLevelBuilder::picture(const wchar_t* name, const char* user) {
    Quad* quad = pictures.find(name);
    if (!quad && failure.empty())
        failure = wideToUtf8(recipe.name) + ": " + user + ": picture " + wideToUtf8(name) +
                  " is not registered by the resource manifest";
    return quad;
}

// Without a list the object goes to its own home list, as terrain, rail nodes and triggers do
// here; scenery is given a layer instead. An object with neither is not appended anywhere.
void SceneryLevelBuilder::file(OqaBase* object, OqaBase* list) {
    object->netPostReplicate();
    object->netPostReplicateLate();
    OqaBase* home = list;
    if (!home)
        if (auto* editorObject = dynamic_cast<EditorObject*>(object)) home = editorObject->pHomeList.get();
    if (home) home->appendChild(object);
}

EditorLevel* SceneryLevelBuilder::build(std::string* error) {
    EditorLevel* const previous = EditorLevel::theLevel;
    level = new EditorLevel();
    level->local_buildLevelStructure();
    // The new level is the global one while its parts are made. The previous one is put back
    // before the failure check, so both exits restore it and a failed level is no longer global
    // when it is deleted.
    EditorLevel::theLevel = level;
    ContextEditor* editor = level->editor.get();
    editor->levelName = recipe.name;
    editor->editorCamera = Vector(rail.nodes.front().x, rail.nodes.front().y, kEditorCameraDepth);

    addRail();
    addGround();
    if (recipe.bFarRidge) addFarRidge();
    addSprites(grounds);
    addClouds();
    addTriggers();
    addCast();
    level->netPostReplicate();

    EditorLevel::theLevel = previous;
    // error is written on failure and left untouched on success, when the caller receives the
    // plain pointer.
    if (!failure.empty()) {
        *error = failure;
        delete level;
        return nullptr;
    }
    return level;
}

void SceneryLevelBuilder::addRail() {
    for (const RailPlan::Node& planned : rail.nodes) {
        auto* node = new EditorCameraRailNode();
        node->position = Vector(planned.x, planned.y, 0.0f);
        node->nodeType = planned.type;
        node->cameraSpeed = recipe.railSpeed;
        node->cameraAcceleration = kRailAcceleration;
        node->updateVisuals();
        file(node, nullptr);
    }
    // Checks the time at constant speed, ignoring acceleration. A water section is 1100 wide and
    // drops 164, about 1112 units before wander, and at speed 50 takes some 22 s. The lead-in lies
    // before section 0 and isn't measured.
    for (int32_t k = 0; k < RailPlan::SECTIONS; ++k) {
        const float seconds = rail.sectionLength(k) / recipe.railSpeed;
        if ((seconds < kShortestSection || seconds > kLongestSection) && failure.empty())
            failure = wideToUtf8(recipe.name) + ": section " + std::to_string(k) + " takes " +
                      std::to_string(seconds) + " s";
    }
}

void SceneryLevelBuilder::addGround() {
    const int32_t firstSection = recipe.ground == LevelRecipe::SURFACE ? recipe.groundFromSection : 0;
    // For the earth recipe the ground begins at section 7, x = 8050, and the overhang moves its
    // edge back to 7450, so it is there before the camera reaches the section.
    const float x0 = (firstSection == 0 ? rail.firstX() : rail.sectionX(firstSection)) - kGroundOverhang;
    const float x1 = rail.lastX() + kGroundOverhang;
    // Two hollows a section for the boulders.
    std::vector<float> dips;
    // Section k starts at sectionWidth * k, as in RailPlan, so a centre falls 15 to 90 percent of
    // the way through its section. Hollows may overlap.
    for (int32_t k = firstSection; k < RailPlan::SECTIONS; ++k)
        for (int32_t i = 0; i < 2; ++i)
            dips.push_back(recipe.sectionWidth * (static_cast<float>(k) + random.range(0.15f, 0.9f)));
    grounds.push_back(addStrip(x0, x1, false, dips));
    if (recipe.ground == LevelRecipe::TUNNEL) grounds.push_back(addStrip(x0, x1, true, {}));
    for (const Ground& ground : grounds) decorate(ground, level->layers[EditorLevel::LAYER_FRONT].get(), false);
}

SceneryLevelBuilder::Ground SceneryLevelBuilder::addStrip(float x0, float x1, bool bCeiling,
                                                          const std::vector<float>& dips) {
    // Columns are edge points, one more than the gaps between them. Water runs from -1200 to
    // 11600: 12800 / 32 = 400 gaps and 401 columns. Rounding up can push the right end a little
    // past x1.
    const int32_t columns = static_cast<int32_t>(std::ceil((x1 - x0) / COLUMN_WIDTH)) + 1;
    const float width = static_cast<float>(COLUMN_WIDTH * (columns - 1));
    Ground ground{new EditorTerrain(), x0, {}, bCeiling};
    EditorTerrain* terrain = ground.terrain;
    terrain->local_resizeTerrain(columns, COLUMN_WIDTH);
    // A ceiling is a terrain turned by pi: its upper edge faces down, and its
    // columns run from right to left.
    terrain->position = Vector(x0 + width / 2.0f, 0.0f, 0.0f);
    if (bCeiling) terrain->rotation = Vector(0.0f, 0.0f, PI);
    for (int32_t i = 0; i < columns; ++i) {
        const float x = x0 + static_cast<float>(COLUMN_WIDTH * i);
        // A cosine bowl: 90 deep at its centre, 45 at 80 units to either side and 0 at 160, so it
        // meets the ground without a step. Overlapping hollows take the deeper value, not the sum.
        float dip = 0.0f;
        for (float centre : dips)
            if (std::fabs(x - centre) < kDipHalfWidth)
                dip = std::max(dip, kDipDepth * 0.5f * (1.0f + std::cos(PI * (x - centre) / kDipHalfWidth)));
        // While noise() stays within 0 to 1, this is 2 to 18 units and moves the edge away from
        // the limit, not across it. The shift of 5000 keeps the ceiling from repeating the floor's
        // bumps.
        const float rough = 2.0f + kGroundRoughness * noise(bCeiling ? x + 5000.0f : x);
        const float edge = bCeiling ? ceilingLimit(x) + rough : floorLimit(x) - rough - dip;
        // Stored from left to right in world heights for floors and ceilings alike; the sprite and
        // edge lookups depend on that order, whatever the terrain's own column order.
        ground.surface.push_back(edge);
    }
    for (int32_t i = 0; i < columns; ++i) {
        if (bCeiling) {
            // Column i stands at x0 + width - i * COLUMN_WIDTH; local y is -world y.
            const float edge = ground.surface[static_cast<size_t>(columns - 1 - i)];
            // An edge at world height 300 becomes local -300 and -1000; turned by pi, the rock
            // fills 300 up to 1000.
            terrain->setHeights(i, -edge, -edge - kGroundThickness);
        } else {
            const float edge = ground.surface[static_cast<size_t>(i)];
            terrain->setHeights(i, edge, edge - kGroundThickness);
        }
    }
    terrain->updateVisuals();
    file(terrain, nullptr);
    return ground;
}

// Works in the coordinates of the parallax layer, which are half the rail's. The ridge stays out
// of grounds, so no glow, boulder or cast query ever lands on it, and it draws nothing from
// random.
void SceneryLevelBuilder::addFarRidge() {
    const int32_t firstSection = recipe.ground == LevelRecipe::SURFACE ? recipe.groundFromSection : 0;
    const float x0 = kRidgeParallax * (firstSection == 0 ? rail.firstX() : rail.sectionX(firstSection)) - 900.0f;
    const float x1 = kRidgeParallax * rail.lastX() + 900.0f;
    const int32_t columns = static_cast<int32_t>(std::ceil((x1 - x0) / COLUMN_WIDTH)) + 1;
    const float width = static_cast<float>(COLUMN_WIDTH * (columns - 1));
    Ground ridge{new EditorTerrain(), x0, {}, false};
    EditorTerrain* terrain = ridge.terrain;
    // Scenery only: nothing collides with it.
    terrain->bUseForCollisions = false;
    terrain->local_resizeTerrain(columns, COLUMN_WIDTH);
    terrain->position = Vector(x0 + width / 2.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < columns; ++i) {
        // The layer's camera stands at the parallax share of the rail point.
        const float x = x0 + static_cast<float>(COLUMN_WIDTH * i);
        // Dividing by the parallax leads back to the rail: layer x 1000 is seen when the camera is
        // at rail x 2000, and the layer's camera then stands at half the rail's height there.
        const float cameraY = kRidgeParallax * rail.heightAt(x / kRidgeParallax);
        // With the layer's camera at 0 the screen's bottom is -240, so the edge runs from -170 to
        // -60 as noise goes from 0 to 1. The factor 3 makes the ridge's waves a third as long as
        // the ground's.
        const float edge = cameraY - kHalfScreenHeight + kRidgeLowest + kRidgeRise * noise(3.0f * x + 900.0f);
        ridge.surface.push_back(edge);
        terrain->setHeights(i, edge, edge - kGroundThickness);
    }
    terrain->updateVisuals();
    file(terrain, nullptr);
    decorate(ridge, level->layers[EditorLevel::LAYER_REARPARALLAX].get(), true);
}

void SceneryLevelBuilder::decorate(const Ground& ground, OqaBase* layer, bool bFar) {
    EditorTerrain* terrain = ground.terrain;
    const int32_t columns = terrain->segments;
    // Takes over deco: it is filed in the layer, or deleted when its picture is missing. The
    // column and length count edge points, so a length of 5 covers four gaps.
    auto strip = [&](SceneryTerrainDeco* deco, const wchar_t* name, const char* user, int32_t column,
                     int32_t length, int32_t flags, float across, float height, uint32_t tint) {
        Quad* quad = picture(name, user);
        if (!quad) {
            delete deco;
            return;
        }
        deco->local_construct(nullptr, terrain, QuadResourceArg(quad), length, flags);
        deco->skinTexScale = Vector(across, height, 1.0f);
        deco->color = tint;
        deco->anchorPosition = terrain->getVertexWorld(0, column);
        file(deco, layer);
    };
    // The rock face and its trims along the whole strip, piece by piece.
    const uint32_t rock = bFar ? recipe.ridgeTint : recipe.rockTint;
    // Neighbouring pieces share their border column, which leaves no gap between them. Ten columns
    // give 0 to 4, 4 to 8 and 8 to 9; the loop's condition means the last piece has at least two
    // columns.
    for (int32_t column = 0; column + 1 < columns; column += kStripPieceColumns) {
        const int32_t length = std::min(kStripPieceColumns + 1, columns - column);
        strip(new SceneryTerrainDeco(), L"underwaterRock:0", "rock face", column, length, kRockFlags,
              kStripTextureScale, kRockFaceHeight, rock);
        strip(new SceneryTerrainDeco(), L"underwaterRockTrims:0", "rock trims", column, length, kTrimFlags,
              kStripTextureScale, bFar ? 1.0f : 2.5f, bFar ? scaleTint(rock, 1.2f) : recipe.trimTint);
    }
    if (bFar) return;
    // Plant patches rising and falling.
    const int32_t patches = static_cast<int32_t>(static_cast<float>(columns * COLUMN_WIDTH) / kPlantSpacing);
    // Water's 401 columns make 12832 / 450, so 28 patches. They are placed independently and may
    // overlap.
    for (int32_t p = 0; p < patches; ++p) {
        // 6 to 14 columns.
        const int32_t length = 6 + random.below(9);
        // The start leaves room for the whole patch; on a strip no longer than the patch the
        // maximum yields column 0.
        const int32_t column = random.below(std::max(1, columns - length));
        // The whole picture once across the patch.
        const float across = kStripTextureScale * static_cast<float>(length - 1) / kStripPieceColumns;
        strip(new SceneryTerrainDecoMesh(), L"seaweed:0", "plants", column, length, kPlantFlags, across,
              random.range(1.2f, 2.4f), scaleTint(recipe.plantTint, random.range(0.7f, 1.2f)));
    }
}

void SceneryLevelBuilder::addSprites(const std::vector<Ground>& strips) {
    OqaBase* front = level->layers[EditorLevel::LAYER_FRONT].get();
    for (const Ground& ground : strips) {
        // Takes the overhang off again at both ends, so glows are spread over the stretch
        // addGround() asked for before widening it.
        const float x0 = ground.x0 + kGroundOverhang;
        const float x1 = ground.x0 + static_cast<float>(COLUMN_WIDTH) * static_cast<float>(ground.surface.size() - 1) -
                         kGroundOverhang;
        // Glows on the ground.
        const int32_t glows = static_cast<int32_t>((x1 - x0) / recipe.sectionWidth * recipe.glowsPerSection + 0.5f);
        // The count is rounded to the nearest whole: water has 11600 / 1100 * 2 = 21.09, so 21
        // glows.
        for (int32_t g = 0; g < glows; ++g) {
            const float x = random.range(x0, x1);
            // Rounds down to the column at or left of x; the glow then sits 10 units off that
            // column's edge, on the open side.
            const size_t column = static_cast<size_t>((x - ground.x0) / COLUMN_WIDTH);
            Quad* quad = picture(recipe.glowPicture, "glow");
            if (!quad) return;
            auto* glow = new SceneryAnimatedQuad();
            glow->pRefQuad = quad;
            glow->color = scaleTint(recipe.glowTint, random.range(0.8f, 1.1f));
            glow->setScale(random.range(0.6f, 1.4f));
            glow->timeFactor = random.range(0.5f, 1.5f);
            glow->position = Vector(x, ground.surface[column] + (ground.bCeiling ? -10.0f : 10.0f), 0.0f);
            glow->updateVisuals();
            file(glow, front);
        }
    }
    // Boulders in the floor's hollows.
    for (const Ground& ground : strips) {
        if (ground.bCeiling) continue;
        // Finds the bottom of a hollow. Strictly lower than the left neighbour but merely not
        // higher than the right one lets a flat bottom count once: in -200, -210, -210, -200 the
        // second column matches and the third doesn't. The depth test, more than 72 below the
        // floor's limit, skips the small dents of the noise.
        for (size_t i = 1; i + 1 < ground.surface.size(); ++i)
            if (ground.surface[i] < ground.surface[i - 1] && ground.surface[i] <= ground.surface[i + 1] &&
                floorLimit(ground.x0 + static_cast<float>(COLUMN_WIDTH * static_cast<int32_t>(i))) -
                        ground.surface[i] >
                    kDipDepth * 0.8f)
                addBoulder(ground, ground.x0 + static_cast<float>(COLUMN_WIDTH * static_cast<int32_t>(i)));
    }
}

void SceneryLevelBuilder::addBoulder(const Ground& ground, float x) {
    const size_t column = static_cast<size_t>((x - ground.x0) / COLUMN_WIDTH);
    const float surface = ground.surface[column];
    // The circle's top (the boulder's centre a fifth of its radius above the
    // ground, the circle four fifths of it) stays under the floor's limit.
    const float radius = std::min(kBoulderMaxRadius, floorLimit(x) - surface - 4.0f);
    // The circle's top is 0.2 + 0.8 = 1 radius above the ground, hence the limit on the radius.
    // addSprites() calls this with a gap above 72, where the cap of 60 wins: centre 12 above the
    // ground, circle of radius 48, top at 60.
    if (radius < 24.0f) return;
    Quad* quad = picture(recipe.boulderPicture, "boulder");
    if (!quad) return;
    // A lump of rock: the corona sprite of a rock picture, wobbling slowly.
    auto* boulder = new SceneryAnimatedQuad();
    boulder->pRefQuad = quad;
    boulder->color = recipe.boulderTint;
    // The largest boulder, radius 60, gets scale 60 / 32 = 1.875.
    boulder->setScale(radius / kBoulderPictureRadius);
    boulder->timeFactor = kBoulderWobble;
    boulder->rotation = Vector(0.0f, 0.0f, random.range(-0.4f, 0.4f));
    boulder->position = Vector(x, surface + 0.2f * radius, 0.0f);
    boulder->updateVisuals();
    file(boulder, level->layers[EditorLevel::LAYER_FRONT].get());
    // The sprite is filed in the front layer and the circle in its own home list; they share a
    // position but aren't linked, so moving one doesn't move the other.
    auto* circle = new EditorHelperCircle();
    circle->circleRadius = kCircleShare * radius;
    circle->position = boulder->position;
    circle->updateVisuals();
    file(circle, nullptr);
}

void SceneryLevelBuilder::addClouds() {
    if (!recipe.cloudPicture) return;
    OqaBase* rear = level->layers[EditorLevel::LAYER_REARPARALLAX].get();
    for (int32_t k = 0; k < RailPlan::SECTIONS; ++k)
        for (int32_t c = 0; c < recipe.cloudsPerSection; ++c) {
            float x = 0.0f;
            float y = 0.0f;
            // A random rail point within section k. It is then scaled into the rear layer as the
            // ridge is: rail x 2000 puts the cluster's centre at 1000, give or take 300.
            rail.pointAt(rail.sectionStart(k) + rail.sectionLength(k) * random.fraction(), &x, &y);
            Quad* quad = picture(recipe.cloudPicture, "cloud");
            if (!quad) return;
            // A few soft puffs together.
            const float cx = kRidgeParallax * x + random.range(-300.0f, 300.0f);
            const float cy = kRidgeParallax * y + random.range(-60.0f, 200.0f);
            // The puffs share a centre and a tint but draw their own scale and offset, which makes
            // clusters differ.
            for (int32_t puff = 0; puff < 3; ++puff) {
                auto* cloud = new A99Object();
                cloud->pSkin = quad;
                cloud->color = recipe.cloudTint;
                cloud->setScale(random.range(2.5f, 4.5f));
                cloud->position = Vector(cx + random.range(-90.0f, 90.0f), cy + random.range(-30.0f, 30.0f), 0.0f);
                cloud->updateVisuals();
                file(cloud, rear);
            }
        }
}

// Places the zone ahead of and above the rail point at that distance. It is tied to a trigger by
// the caller, which must pass the distance its trigger uses.
A99Object* SceneryLevelBuilder::addZone(float distance, bool bSafe) {
    float x = 0.0f;
    float y = 0.0f;
    rail.pointAt(distance, &x, &y);
    auto* zone = new EditorZone();
    zone->bIsSafeZone = bSafe;
    zone->zoneRadius = kZoneRadius;
    zone->position = Vector(x + kZoneAheadX, y + kZoneAboveY, 0.0f);
    zone->updateVisuals();
    file(zone, nullptr);
    return zone;
}

A99Object* SceneryLevelBuilder::addBubble(float distance, const wchar_t* textID) {
    float x = 0.0f;
    float y = 0.0f;
    rail.pointAt(distance, &x, &y);
    auto* bubble = new EditorSpeechBubble();
    bubble->bubbleTextID = textID;
    bubble->position = Vector(x, y, 0.0f);
    bubble->updateVisuals();
    file(bubble, nullptr);
    return bubble;
}

void SceneryLevelBuilder::addTriggers() {
    // One trigger early in every section; it brings the section's remark and zone.
    for (int32_t k = 0; k < RailPlan::SECTIONS; ++k) {
        // Drawn for each section whether or not it has something to show, so giving a section a
        // bubble doesn't shift the random sequence. Distances count from the lead-in: water's
        // section 0 starts at 600.
        const float distance = rail.sectionStart(k) + rail.sectionLength(k) * random.range(0.2f, 0.4f);
        std::vector<A99Object*> targets;
        if (recipe.bubbles[k]) targets.push_back(addBubble(distance, recipe.bubbles[k]));
        if (k == recipe.safeZoneSection) targets.push_back(addZone(distance, true));
        if (k == recipe.dangerZoneSection) targets.push_back(addZone(distance, false));
        float x = 0.0f;
        float y = 0.0f;
        rail.pointAt(distance, &x, &y);
        auto* trigger = new EditorRailSpawner();
        trigger->railActivationLength = distance;
        trigger->position = Vector(x, y, 0.0f);
        trigger->updateVisuals();
        // Fills the slots from 0 without gaps. A section has three targets at most, a bubble and
        // the two zones; one without targets still gets its trigger.
        for (size_t slot = 0; slot < targets.size(); ++slot) trigger->pSpawned[slot].set(targets[slot]);
        file(trigger, nullptr);
    }
}

// Answers from the first strip of the wanted kind that spans x, and NAN otherwise: left of 7450 on
// earth, or for a ceiling outside a tunnel.
float SceneryLevelBuilder::groundEdge(float x, bool bCeiling) const {
    for (const Ground& ground : grounds) {
        if (ground.bCeiling != bCeiling || ground.surface.empty()) continue;
        const float column = (x - ground.x0) / static_cast<float>(COLUMN_WIDTH);
        // Must come before the conversion below, as a negative column has no size_t value.
        if (column < 0.0f || column > static_cast<float>(ground.surface.size() - 1)) continue;
        // Nearest column: 50 units from the left end is 1.56 columns, which gives column 2.
        return ground.surface[static_cast<size_t>(column + 0.5f)];
    }
    return NAN;
}

// The cast goes on with the same random sequence, and its height queries read grounds through this
// builder. The lambdas hold this, which is fine because cast ends with the call.
void SceneryLevelBuilder::addCast() {
    LevelCast cast(recipe, rail, random, pictures, level, [this](float x) { return groundEdge(x, false); },
                   [this](float x) { return groundEdge(x, true); });
    cast.build();
    // A problem noted by an earlier step takes precedence over the cast's.
    if (!cast.failure().empty() && failure.empty()) failure = cast.failure();
}

}  // namespace levelgen
