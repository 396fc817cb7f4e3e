/*
 * Fills a level with its enemies, hazards and final boss by creating editor objects and hanging
 * them on triggers along the rail. build() picks one planet routine from the recipe; that routine
 * walks the sections before the last, and for each trigger sets the anchor, builds a squad around
 * it and passes the squad to trigger(), which makes the spawner. The members section, anchor and
 * triggerDistance are shared by nearly all the helpers without being passed, so moveAnchor() has
 * to run before a squad is built. Helpers hand each object they make to SceneryLevelBuilder::file.
 * Failures are not thrown: the first one is kept as text in problem.
 */
#include "LevelCast.h"

#include <algorithm>
#include <cmath>

#include "LevelRandom.h"
#include "LevelRecipe.h"
#include "ManifestPictures.h"
#include "RailPlan.h"
#include "SceneryLevelBuilder.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/level/ActivationHelper.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierOffsetter.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierStrip.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorEnemyBossCave.h"
#include "game/level/EditorEnemyBossCoop.h"
#include "game/level/EditorEnemyBossIce.h"
#include "game/level/EditorEnemyBossJellyfish.h"
#include "game/level/EditorEnemyChaingun.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyChickScuba.h"
#include "game/level/EditorEnemyChickTumble.h"
#include "game/level/EditorEnemyDummy.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupFirstN.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyJellyfish.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorEnemyRazizorMetal.h"
#include "game/level/EditorEnemyRazizorPilot.h"
#include "game/level/EditorEnemySphereShip5.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorEnemyUfoSaucerChick.h"
#include "game/level/EditorEnemyUfoSaucerRazizor.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavAttack.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavGotoBezier.h"
#include "game/level/EditorNavGotoBezierGlued.h"
#include "game/level/EditorNavGotoBezierOffset.h"
#include "game/level/EditorNavGotoBezierScenery.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavStaticJIT.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/level/LevelEditKeys.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "platform/WideText.h"

namespace levelgen {

namespace {

// The pictures the editor classes look up as they are made.
const wchar_t* const kCastPictures[] = {
    L"chick:0",       L"chickScuba:0",    L"jellyfish:0", L"submarine:0",   L"sphereship5:0", L"ufoPilot:2",
    L"ufoPilot:4",    L"chaingunBase:0",  L"crystal:0",   L"iceRocks:0",    L"bossCave:0",    L"bossCoop:0",
    L"bossIceCube:0", L"bossJellyfish:0", L"seaweed:0",     L"vantrelle:0",   L"bossJellyfishTentacle:0",
};

// Shares of a section at which its triggers fire.
constexpr float kCastShares[] = {0.06f, 0.28f, 0.5f, 0.72f};
// Hazards leave at a rail mark this far before their section's end.
constexpr float kCastLeaveBeforeEnd = 60.0f;
// Moves are time based: the share of the way done per second.
constexpr float kCastSwoopSpeed = 0.4f;
// At 0.18 of the way per second a crossing takes about 5.6 seconds, against 2.5 seconds for a
// swoop at 0.4.
constexpr float kCastCrossSpeed = 0.18f;
// Turrets stand no lower than this below the rail.
constexpr float kCastTurretLowest = 205.0f;
// Where a formation's grid is held.
constexpr float kCastGridX = 170.0f;
// Used twice in formation(), for the grid itself and for the last knot of the way in, which have
// to agree.
constexpr float kCastGridY = 30.0f;

}  // namespace

// The two ground functions are moved into members and asked for a height at a given x. They answer
// NaN where there is no floor or ceiling, and the helpers test for that before using a height.
LevelCast::LevelCast(const LevelRecipe& levelRecipe, const RailPlan& railPlan, LevelRandom& levelRandom,
                     ManifestPictures& manifest, EditorLevel* editedLevel, GroundAt floor, GroundAt ceiling)
    : recipe(levelRecipe),
      rail(railPlan),
      random(levelRandom),
      pictures(manifest),
      level(editedLevel),
      floorAt(std::move(floor)),
      ceilingAt(std::move(ceiling)) {
    // The results are dropped on purpose: the lookups are made here so that a missing picture is
    // known before any object exists. build() then returns at once and leaves the level without a
    // half-made cast.
    for (const wchar_t* name : kCastPictures) picture(name);
}

// Returns null for a missing picture. Only the first failure is written down, because problem is
// set only while it is empty; later ones do not replace it.
Quad* LevelCast::picture(const wchar_t* name) {
    Quad* quad = pictures.find(name);
    if (!quad && problem.empty())
        problem = wideToUtf8(recipe.name) + ": enemies: picture " + wideToUtf8(name) +
                  " is not registered by the resource manifest";
    return quad;
}

// Does nothing if the constructor failed to find a picture. A cast outside the four cases places
// no squads, and as boss() then returns an empty list, no boss trigger either.
void LevelCast::build() {
    if (!problem.empty()) return;
    switch (recipe.cast) {
        case LevelRecipe::CAST_WATER:
            water();
            break;
        case LevelRecipe::CAST_CAVE:
            cave();
            break;
        case LevelRecipe::CAST_STORM:
            storm();
            break;
        case LevelRecipe::CAST_EARTH:
            earth();
            break;
    }
    // The planet loops stop short of the last section, which is left to the boss. The anchor must
    // be moved before boss() runs, since the boss is placed at it.
    section = RailPlan::SECTIONS - 1;
    moveAnchor(BOSS_AT);
    trigger(BOSS_AT, boss());
}

// Sets triggerDistance and anchor together, so that the distance along the rail and the point in
// the level always belong to the same spot. The share is a part of the section's length: in a
// section that starts at 1000 and is 800 long, 0.28 gives 1224.
void LevelCast::moveAnchor(float share) {
    triggerDistance = rail.sectionStart(section) + rail.sectionLength(section) * share;
    float x = 0.0f;
    float y = 0.0f;
    rail.pointAt(triggerDistance, &x, &y);
    anchor = Vector(x, y, 0.0f);
}

// Reads the start of the following section, so it needs one to exist. The planet loops end before
// the last section, which keeps section + 1 in range for the crystals and the tentacle that call
// this.
float LevelCast::sectionEnd() const { return rail.sectionStart(section + 1); }

// An empty list makes no spawner, which is how hazards that found no ground drop out quietly. The
// list is built before this body runs, so the moveAnchor() below comes too late for the squad;
// callers must have moved the anchor to the same share already. Here it only makes sure that the
// spawner stands at the share it was given.
void LevelCast::trigger(float share, const std::vector<A99Object*>& spawned) {
    if (spawned.empty()) return;
    moveAnchor(share);
    auto* trigger = new EditorRailSpawner();
    trigger->railActivationLength = triggerDistance;
    trigger->position = anchor;
    trigger->updateVisuals();
    for (size_t slot = 0; slot < spawned.size() && slot < EditorRailSpawner::NUM_SLOTS; ++slot)
        trigger->pSpawned[slot].set(spawned[slot]);
    // Objects beyond the slots have been created and filed but have no spawner pointing at them,
    // so this is recorded as a problem. The spawner itself is still filed with the slots that fit.
    if (spawned.size() > EditorRailSpawner::NUM_SLOTS && problem.empty())
        problem = wideToUtf8(recipe.name) + ": a trigger of section " + std::to_string(section) + " has too many slots";
    SceneryLevelBuilder::file(trigger, nullptr);
}

// Each knot is a position and its tangent, both relative to the anchor, where the path is placed.
// Vertices are all added first, then the tangents are set, then come onEdited() and
// updateVisuals(); cavePlants(), tentacle() and strips() build their curves in that order too.
EditorBezierPath* LevelCast::path(const std::vector<std::pair<Vector, Vector>>& knots) {
    auto* made = new EditorBezierPath();
    made->position = anchor;
    std::vector<EditorBezierVertex*> added;
    for (const auto& knot : knots) added.push_back(made->addVertex(knot.first));
    for (size_t i = 0; i < knots.size(); ++i) added[i]->setTangent(knots[i].second);
    made->onEdited();
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    return made;
}

// Makes a curve that lies between two others and moves on by step for each instance that uses it.
// It is returned as a plain path, so move() and the thunder can take it wherever they would take a
// drawn one.
EditorBezierPath* LevelCast::offsetter(EditorBezierPath* a, EditorBezierPath* b, int32_t mode, float step) {
    auto* made = new EditorBezierOffsetter();
    made->position = anchor;
    made->pBezier1.set(a);
    made->pBezier2.set(b);
    made->offsetterMode = mode;
    made->offsetterStep = step;
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    return made;
}

// The corners are crossed over: the high curve ends at (x0, y1) and the low one at (x1, y0), so y1
// must be the upper height. With 100, -140, 280, 140 and a lift of 50, one curve runs from height
// 190 at the edge to (100, 140), the other from -190 to (280, -140). Pass the same number of
// instances that the group will spawn.
EditorBezierPath* LevelCast::entryBetween(float x0, float y0, float x1, float y1, int32_t instances) {
    const float lift = random.range(20.0f, 80.0f);
    EditorBezierPath* high = path({{Vector(ENTRY_X, y1 + lift, 0.0f), Vector(-150.0f, 0.0f, 0.0f)},
                                   {Vector(x0, y1, 0.0f), Vector(-100.0f, -40.0f, 0.0f)}});
    EditorBezierPath* low = path({{Vector(ENTRY_X, y0 - lift, 0.0f), Vector(-150.0f, 0.0f, 0.0f)},
                                  {Vector(x1, y0, 0.0f), Vector(-100.0f, 40.0f, 0.0f)}});
    // Spreads the instances from the first curve to the last: four of them get a step of 1/3 and
    // so lie at 0, 1/3, 2/3 and 1. A single instance would mean a division by zero, hence the
    // fixed step.
    const float step = instances > 1 ? 1.0f / static_cast<float>(instances - 1) : 1.0f;
    return offsetter(high, low, EditorBezierOffsetter::MODE_HOLD, step);
}

// Enters and leaves at the same height and bends by swing in the middle, up or down according to
// its sign. Both ends lie at ENTRY_X on opposite sides, so users of this curve have their
// navigator end with a kill.
EditorBezierPath* LevelCast::crossing(float y, float swing) {
    return path({{Vector(ENTRY_X, y, 0.0f), Vector(-160.0f, 0.0f, 0.0f)},
                 {Vector(0.0f, y + swing, 0.0f), Vector(-220.0f, 0.0f, 0.0f)},
                 {Vector(-ENTRY_X, y, 0.0f), Vector(-160.0f, 0.0f, 0.0f)}});
}

// The order of the list is the order of the slots. Commands past NUM_SLOTS are left out without a
// word in problem; the longest list used here has three. Pass true for bKillAtEnd when the course
// ends where the enemy is done with, as after a crossing, and false when it ends in an attack or a
// hold. An empty list is allowed and is what the earth boss gets.
EditorNavigator* LevelCast::navigator(const std::vector<EditorNavCommand*>& commands, bool bKillAtEnd) {
    auto* made = new EditorNavigator();
    made->position = at(0.0f, -40.0f);
    for (size_t slot = 0; slot < commands.size() && slot < EditorNavigator::NUM_SLOTS; ++slot)
        made->pCommand[slot].set(commands[slot]);
    made->bAddKillCommandAtEnd = bKillAtEnd;
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    return made;
}

// Sets only what all commands share. Anything particular to T, such as a delay or a grid, is
// filled in by the caller through the returned pointer, after the object has been filed.
template <class T>
T* LevelCast::command(const Vector& where) {
    auto* made = new T();
    made->position = where;
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    return made;
}

// T has to offer pBezier, speed and bTimeBased. The flag is what makes speed a share of the path
// per second, so long and short paths take the same time at the same speed.
template <class T>
T* LevelCast::move(EditorBezierPath* along, float speed) {
    T* made = command<T>(along->position);
    made->pBezier.set(along);
    made->speed = speed;
    made->bTimeBased = true;
    return made;
}

// Also used for groups, the mixer and the helper grid, which have the same position and navigator
// fields. With a null course the navigator is left unset, as for the groups and for the members of
// a mix, where the course sits on the mixer.
template <class T>
T* LevelCast::enemy(const Vector& where, EditorNavigator* course) {
    auto* made = new T();
    made->position = where;
    if (course) made->pNavigator.set(course);
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    return made;
}

// The one contained enemy serves as the pattern for all instances, so it is built once however
// many are spawned. The gap varies between separation and one and a half times that: 0.35 gives
// 0.35 to 0.525.
EditorEnemy* LevelCast::delayGroup(EditorEnemy* contained, int32_t instances, double separation) {
    auto* group = enemy<EditorEnemyGroupDelay>(at(ENTRY_X, 60.0f), nullptr);
    group->pContainedEnemy.set(contained);
    group->instancesToSpawn = instances;
    group->separationDelayMin = separation;
    group->separationDelayMax = separation * 1.5;
    return group;
}

// Here n is stored as given; formation() is the caller that keeps it at 1 or more.
EditorEnemy* LevelCast::firstNGroup(EditorEnemy* contained, int32_t instances, int32_t n) {
    auto* group = enemy<EditorEnemyGroupFirstN>(at(ENTRY_X, 90.0f), nullptr);
    group->pContainedEnemy.set(contained);
    group->instancesToSpawn = instances;
    group->numberN = n;
    return group;
}

// The same enemy may be listed several times, which is how thunder() and iceRocks() get several
// spawns out of one object. Members past NUM_MEMBERS are left out silently, so that constant caps
// any count which grows with the section.
EditorEnemy* LevelCast::simpleGroup(const std::vector<EditorEnemy*>& members) {
    auto* group = enemy<EditorEnemyGroupSimple>(at(ENTRY_X, 120.0f), nullptr);
    for (size_t slot = 0; slot < members.size() && slot < EditorEnemyGroupSimple::NUM_MEMBERS; ++slot)
        group->pMember[slot].set(members[slot]);
    return group;
}

// --- Squads ----------------------------------------------------------------------------

template <class T>
std::vector<A99Object*> LevelCast::swoop(int32_t count, double separation) {
    // The count is needed twice, for the step between the curves and for the size of the group. If
    // the two differed, the enemies would not spread evenly from the high end point, 60 to 140
    // across, to the low one, 240 to 320 across.
    EditorBezierPath* in = entryBetween(random.range(60.0f, 140.0f), random.range(-170.0f, -110.0f),
                                        random.range(240.0f, 320.0f), random.range(110.0f, 170.0f), count);
    // Flies in first and attacks afterwards. No kill is added, since the course ends in the attack
    // and not off the screen.
    auto* course = navigator({move<EditorNavGotoBezier>(in, kCastSwoopSpeed), command<EditorNavAttack>(anchor)}, false);
    auto* kind = enemy<T>(at(ENTRY_X, 0.0f), course);
    return {delayGroup(kind, count, separation)};
}

template <class T>
std::vector<A99Object*> LevelCast::formation(int32_t columns, int32_t rows, int32_t pattern) {
    // The grid is an object of its own with its own navigator, and the enemies are glued to its
    // knots once they have flown in. Both are returned, the grid first, so a formation takes two
    // slots of its trigger.
    const Vector place = at(kCastGridX, kCastGridY);
    auto* grid = enemy<EditorHelperGrid>(place, navigator({command<EditorNavStaticJIT>(place)}, false));
    grid->knotsX = columns;
    grid->knotsY = rows;
    // Sizes are counted in gaps, not knots, which keeps neighbours 60 apart across and 55 up
    // whatever the grid. Four columns by two rows give 180 by 55, and a single column or row gives
    // 0.
    grid->gridWidth = 60.0f * static_cast<float>(columns - 1);
    grid->gridHeight = 55.0f * static_cast<float>(rows - 1);
    grid->postEffectWaveLocal_bEnable = true;
    grid->postEffectWaveLocal_amplitude = 8.0f;
    grid->postEffectWaveLocal_timeFactor = 2.0;
    // The last knot repeats the place of the grid, so the way in ends where the glue takes over.
    EditorBezierPath* in = path({{Vector(ENTRY_X, 190.0f, 0.0f), Vector(-120.0f, 0.0f, 0.0f)},
                                 {Vector(kCastGridX + 60.0f, 140.0f, 0.0f), Vector(-100.0f, -60.0f, 0.0f)},
                                 {Vector(kCastGridX, kCastGridY, 0.0f), Vector(0.0f, -80.0f, 0.0f)}});
    // The pattern is passed on unchecked, so the planet routines must give a value that
    // EditorNavGlueToGrid knows. The glue comes after the move in the course, or the enemies would
    // skip the way in.
    auto* glue = command<EditorNavGlueToGrid>(place);
    glue->pGrid.set(grid);
    glue->spawnPattern = pattern;
    auto* course = navigator({move<EditorNavGotoBezierOffset>(in, kCastSwoopSpeed), glue}, false);
    auto* kind = enemy<T>(at(ENTRY_X, 190.0f), course);
    // One enemy for each knot. A grid of 4 by 2 spawns 8 with an n of 4; the max keeps n at 1 for
    // a grid of a single knot, where the half rounds down to 0.
    const int32_t knots = columns * rows;
    return {grid, firstNGroup(kind, knots, std::max(1, knots / 2))};
}

template <class T, class Move>
std::vector<A99Object*> LevelCast::crossers(int32_t count, double separation) {
    // All the instances share this one curve and are kept apart only by the delay between spawns.
    // Move chooses the kind of command that follows it, and the kill at the end removes each enemy
    // after it has crossed.
    EditorBezierPath* across = crossing(random.range(-120.0f, 140.0f), random.range(-90.0f, 90.0f));
    auto* course = navigator({move<Move>(across, kCastCrossSpeed)}, true);
    auto* kind = enemy<T>(at(ENTRY_X, 0.0f), course);
    return {delayGroup(kind, count, separation)};
}

std::vector<A99Object*> LevelCast::submarines() {
    std::vector<A99Object*> out;
    // One comes in low and one high. The heights vary by up to 20 either way, so the two stay at
    // least 210 apart.
    const float heights[] = {-130.0f, 120.0f};
    for (int i = 0; i < 2; ++i) {
        const float y = heights[i] + random.range(-20.0f, 20.0f);
        const float stop = random.range(220.0f, 310.0f);
        EditorBezierPath* in = path({{Vector(ENTRY_X, y, 0.0f), Vector(-100.0f, 0.0f, 0.0f)},
                                     {Vector(stop, y, 0.0f), Vector(-60.0f, 0.0f, 0.0f)}});
        // The hold is placed with the same stop and y as the last knot of the path, so the
        // submarine stays where its way in ended. Change them together.
        auto* course =
            navigator({move<EditorNavGotoBezier>(in, 0.3f), command<EditorNavStatic>(at(stop, y))}, false);
        auto* sub = enemy<EditorEnemySubmarine>(at(ENTRY_X, y), course);
        // One faces the other way.
        sub->bFlipHorizonal = i == 1;
        sub->autofire_minFireSeparation = 2.5;
        sub->autofire_maxFireSeparation = 4.0;
        sub->autofire_firstFireSeparation = 1.5;
        // Each submarine goes into the trigger as a slot of its own, with no group around them.
        out.push_back(sub);
    }
    return out;
}

std::vector<A99Object*> LevelCast::jellyfish(int32_t count) {
    // Both curves start at -300, below the middle, and climb. The left one ends higher than the
    // right, so the jellyfish come to rest along a slope instead of in a level row.
    EditorBezierPath* left = path({{Vector(110.0f, -300.0f, 0.0f), Vector(0.0f, 120.0f, 0.0f)},
                                   {Vector(130.0f, 110.0f, 0.0f), Vector(0.0f, 80.0f, 0.0f)}});
    EditorBezierPath* right = path({{Vector(330.0f, -300.0f, 0.0f), Vector(0.0f, 120.0f, 0.0f)},
                                    {Vector(300.0f, -70.0f, 0.0f), Vector(0.0f, 80.0f, 0.0f)}});
    // Three jellyfish get a step of 0.5: one on each curve and one halfway. The same guard as in
    // entryBetween() covers a count of one.
    const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    EditorBezierPath* up = offsetter(left, right, EditorBezierOffsetter::MODE_HOLD, step);
    // Holds the jellyfish for a moment at the top of the climb before the attack that follows in
    // the course.
    auto* rest = command<EditorNavDelay>(anchor);
    rest->delay = 1.0;
    auto* course = navigator({move<EditorNavGotoBezier>(up, 0.25f), rest, command<EditorNavAttack>(anchor)}, false);
    auto* kind = enemy<EditorEnemyJellyfish>(at(220.0f, -300.0f), course);
    return {delayGroup(kind, count, 0.8)};
}

std::vector<A99Object*> LevelCast::chickenMix(int32_t count) {
    // These three only tell the mixer what to spawn, so they get no course; the mixer carries the
    // one they all fly.
    auto* plain = enemy<EditorEnemyRazizor>(at(ENTRY_X, 40.0f), nullptr);
    plain->torsoStyle = random.below(EditorEnemyRazizor::NUM_TORSO_STYLES);
    plain->faceStyle = random.below(EditorEnemyRazizor::NUM_FACE_STYLES);
    auto* metal = enemy<EditorEnemyRazizorMetal>(at(ENTRY_X, 0.0f), nullptr);
    auto* pilot = enemy<EditorEnemyRazizorPilot>(at(ENTRY_X, -40.0f), nullptr);
    EditorBezierPath* in = entryBetween(random.range(80.0f, 140.0f), random.range(-160.0f, -110.0f),
                                        random.range(260.0f, 320.0f), random.range(110.0f, 160.0f), count);
    auto* course = navigator({move<EditorNavGotoBezier>(in, kCastSwoopSpeed), command<EditorNavAttack>(anchor)}, false);
    auto* mixer = enemy<EditorEnemyMixer>(at(ENTRY_X, 0.0f), course);
    // The slot numbers tie in with the settings below: slot 1 goes with spawnFrequency1, slot 2
    // with spawnFrequency2 and its offset, and slot 0 fills the remaining turns. Reordering the
    // slots changes which chicken is the common one.
    mixer->pEnemyType[0].set(plain);
    mixer->pEnemyType[1].set(metal);
    mixer->pEnemyType[2].set(pilot);
    // Every third a metal chicken, every fourth (from the fourth) a pilot.
    mixer->spawnFrequency1 = 3;
    mixer->spawnOffset2 = 1;
    mixer->spawnFrequency2 = 4;
    return {delayGroup(mixer, count, 0.5)};
}

std::vector<A99Object*> LevelCast::crystals(int32_t count) {
    std::vector<A99Object*> out;
    for (int32_t i = 0; i < count; ++i) {
        // These are level coordinates, not offsets from the anchor as in path(). The random part
        // is at most 40 against a spacing of 150, so neighbours stay at least 110 apart and in
        // order.
        const float x = anchor.x + 260.0f + 150.0f * static_cast<float>(i) + random.range(0.0f, 40.0f);
        float low = anchor.y - 150.0f;
        float high = anchor.y + 160.0f;
        const float floor = floorAt(x);
        const float ceiling = ceilingAt(x);
        // Without a floor or ceiling at this x, the limits around the rail stand as they are. The
        // NaN has to be tested for, as a comparison inside max or min would not sort it out.
        if (!std::isnan(floor)) low = std::max(low, floor + 50.0f);
        if (!std::isnan(ceiling)) high = std::min(high, ceiling - 50.0f);
        auto* crystal = new EditorCrystal();
        // In a narrow gap the lower limit can end up above the upper one, and the max then closes
        // the range. With the floor 20 below the anchor and the ceiling 60 above it, low becomes
        // 30 and high 10, so the crystal goes to 30, its full 50 clear of the floor.
        crystal->position = Vector(x, random.range(low, std::max(low, high)), 0.0f);
        crystal->rotation = Vector(0.0f, 0.0f, random.range(-0.6f, 0.6f));
        crystal->setScale(random.range(0.45f, 0.6f));
        crystal->updateVisuals();
        SceneryLevelBuilder::file(crystal, nullptr);
        // Makes the crystal leave shortly before the section ends. It depends on the member
        // section, so the crystals have to be built while the loop is still in their section.
        LevelEditKeys::railMark(crystal, &crystal->disappearRail)->activationLength = sectionEnd() - kCastLeaveBeforeEnd;
        out.push_back(crystal);
    }
    return out;
}

std::vector<A99Object*> LevelCast::cavePlants(int32_t count) {
    std::vector<A99Object*> out;
    // The plant's own texture may be split over tiles on a small device:
    // the stem is a strip picture, which always stays whole.
    Quad* stem = picture(L"seaweed:0");
    for (int32_t i = 0; i < count; ++i) {
        const float x = anchor.x + 300.0f + 130.0f * static_cast<float>(i) + random.range(0.0f, 40.0f);
        // Spots without a floor are passed over, so the result can hold fewer plants than asked
        // for, or none.
        const float floor = floorAt(x);
        if (std::isnan(floor)) continue;
        const float height = random.range(110.0f, 170.0f);
        const float lean = random.range(-40.0f, 40.0f);
        auto* stalk = new EditorBezierPath();
        // The root is sunk 6 below the floor line so that no gap shows under the stem. The knots
        // that follow are relative to this point.
        stalk->position = Vector(x, floor - 6.0f, 0.0f);
        EditorBezierVertex* root = stalk->addVertex(Vector(0.0f, 0.0f, 0.0f));
        EditorBezierVertex* head = stalk->addVertex(Vector(lean, height, 0.0f));
        root->setTangent(Vector(0.0f, height * 0.5f, 0.0f));
        head->setTangent(Vector(lean * 0.5f, height * 0.4f, 0.0f));
        stalk->onEdited();
        stalk->updateVisuals();
        SceneryLevelBuilder::file(stalk, nullptr);
        auto* plant = new EditorCavePlant();
        plant->position = stalk->position;
        plant->pBezier.set(stalk);
        plant->pRefQuad = stem;
        plant->randomSeed = random.below(65536);
        // The first part fixes the top byte at ff, and the last sets bit 0x40 in each colour
        // channel, so no channel falls below 0x40 and the fruit is never near black. Random bits
        // 0x123456 give 0xff527456.
        plant->fruitColor = 0xff000000u | (random.next() & 0x00ffffffu) | 0x00404040u;
        plant->updateVisuals();
        SceneryLevelBuilder::file(plant, nullptr);
        // Only the plant is handed to the trigger. Its stalk is filed in the level and reached
        // through pBezier.
        out.push_back(plant);
    }
    return out;
}

std::vector<A99Object*> LevelCast::tentacle() {
    // Placed well ahead of the anchor. Without a ceiling there is nothing to hang from, and the
    // empty result simply adds no slot.
    const float x = anchor.x + 440.0f;
    const float ceiling = ceilingAt(x);
    if (std::isnan(ceiling)) return {};
    // Down from the ceiling to above the rail, curling towards the ship.
    const float reach = anchor.y + 80.0f - ceiling;
    auto* course = new EditorBezierPath();
    course->position = Vector(x, ceiling + 10.0f, 0.0f);
    EditorBezierVertex* root = course->addVertex(Vector(0.0f, 0.0f, 0.0f));
    EditorBezierVertex* tip = course->addVertex(Vector(-90.0f, reach, 0.0f));
    // The root's tangent points down along the reach and the tip's points left, which gives the
    // curl.
    root->setTangent(Vector(0.0f, reach * 0.5f, 0.0f));
    tip->setTangent(Vector(-80.0f, 0.0f, 0.0f));
    course->onEdited();
    course->updateVisuals();
    SceneryLevelBuilder::file(course, nullptr);
    auto* made = new EditorTentacle();
    made->position = course->position;
    made->pBezier.set(course);
    // The class's own picture is the studio logo; a tentacle looks like one.
    made->pRefQuad = picture(L"bossJellyfishTentacle:0");
    made->overallScaling = 0.8f;
    made->updateVisuals();
    SceneryLevelBuilder::file(made, nullptr);
    // Appears 60 past the trigger and leaves 60 before the section's end. As cave() triggers it
    // halfway through, half a section must be longer than 120, or the leaving mark would come
    // before the appearing one.
    LevelEditKeys::railMark(made, &made->appearRail)->activationLength = triggerDistance + 60.0f;
    LevelEditKeys::railMark(made, &made->disappearRail)->activationLength = sectionEnd() - kCastLeaveBeforeEnd;
    return {made};
}

std::vector<A99Object*> LevelCast::polyp() {
    // The small random shift is made before the floor is looked up, so the height belongs to the
    // final x.
    const float x = anchor.x + 360.0f + random.range(0.0f, 60.0f);
    const float floor = floorAt(x);
    if (std::isnan(floor)) return {};
    auto* vase = new SceneryBendingQuad();
    // A frond of the sea floor's weed, not the class's studio logo.
    vase->pRefQuad = picture(L"seaweed:0");
    vase->position = Vector(x, floor + 40.0f, 0.0f);
    vase->rotation = Vector(0.0f, 0.0f, HALF_PI);
    vase->setScale(1.4f);
    vase->baseBendAngle = random.range(-0.4f, 0.4f);
    vase->color = 0xff90a0d0u;
    vase->updateVisuals();
    SceneryLevelBuilder::file(vase, nullptr);
    // The animator, not the frond, is what the trigger gets. The frond is filed as scenery and the
    // animator works on it through pScenery.
    auto* animator = new EditorAnimatorVasePolyp();
    animator->position = vase->position;
    animator->pScenery.set(vase);
    animator->numConvulsions = 4;
    animator->convulsionIntensity = 0.8f;
    animator->initialDelay = 1.0;
    animator->separationDelay = 1.5;
    animator->updateVisuals();
    SceneryLevelBuilder::file(animator, nullptr);
    return {animator};
}

std::vector<A99Object*> LevelCast::thunder() {
    // Three strikes at once, spread between two bounds by the offsetter.
    const float x0 = random.range(-120.0f, 0.0f);
    // The first bolt ends at most at 120 across and the last at 130 or more, so the two bounds do
    // not cross even at their lower ends, and the strike between them stays between.
    const float x1 = random.range(220.0f, 320.0f);
    EditorBezierPath* first = path({{Vector(x0, 260.0f, 0.0f), Vector(60.0f, -120.0f, 0.0f)},
                                    {Vector(x0 + 120.0f, -260.0f, 0.0f), Vector(-40.0f, -120.0f, 0.0f)}});
    EditorBezierPath* last = path({{Vector(x1, 260.0f, 0.0f), Vector(-60.0f, -120.0f, 0.0f)},
                                   {Vector(x1 - 90.0f, -260.0f, 0.0f), Vector(40.0f, -120.0f, 0.0f)}});
    // One object listed three times in the group gives three strikes. The step of 0.5 is made for
    // exactly that number, placing them at 0, 0.5 and 1 between the bounds; another count needs
    // another step.
    auto* strike = enemy<EditorThunder>(at(0.0f, 260.0f), nullptr);
    strike->pBezier.set(offsetter(first, last, EditorBezierOffsetter::MODE_HOLD, 0.5f));
    return {simpleGroup({strike, strike, strike})};
}

std::vector<A99Object*> LevelCast::iceRocks(int32_t count) {
    // Thrown up and over from the left edge.
    EditorBezierPath* edge = path({{Vector(-430.0f, -120.0f, 0.0f), Vector(0.0f, 60.0f, 0.0f)},
                                   {Vector(-430.0f, 100.0f, 0.0f), Vector(0.0f, 60.0f, 0.0f)}});
    // The curve is where rocks come into being, not the way they fly, hence pSpawnBezier and no
    // course. The group lists this one rock count times, up to the members a simple group can
    // hold.
    auto* rock = enemy<EditorIceRock>(at(-430.0f, 0.0f), nullptr);
    rock->pSpawnBezier.set(edge);
    return {simpleGroup(std::vector<EditorEnemy*>(static_cast<size_t>(count), rock))};
}

std::vector<A99Object*> LevelCast::sphereShips() {
    std::vector<A99Object*> out;
    const float heights[] = {110.0f, -100.0f};
    // Each ship comes in 60 above its final height and sinks to it, then holds at the same stop
    // and y where its path ended.
    for (float y : heights) {
        const float stop = random.range(230.0f, 310.0f);
        EditorBezierPath* in = path({{Vector(ENTRY_X, y + 60.0f, 0.0f), Vector(-120.0f, 0.0f, 0.0f)},
                                     {Vector(stop, y, 0.0f), Vector(-60.0f, -30.0f, 0.0f)}});
        auto* course =
            navigator({move<EditorNavGotoBezier>(in, 0.35f), command<EditorNavStatic>(at(stop, y))}, false);
        out.push_back(enemy<EditorEnemySphereShip5>(at(ENTRY_X, y), course));
    }
    return out;
}

std::vector<A99Object*> LevelCast::chainguns(int32_t count) {
    std::vector<A99Object*> out;
    for (int32_t i = 0; i < count; ++i) {
        // Kept apart from x because the time on the ground below is worked out from it. Neighbours
        // are at least 90 apart.
        const float dx = 300.0f + 120.0f * static_cast<float>(i) + random.range(0.0f, 30.0f);
        const float x = anchor.x + dx;
        const float floor = floorAt(x);
        if (std::isnan(floor)) continue;
        // The ground keeps below the ship's reach, near the screen's bottom:
        // a turret stands on it, or on a rock above it, in sight as it passes.
        const float y = std::max(floor + 14.0f, rail.heightAt(x) - kCastTurretLowest);
        // Fixed to the ground until it has scrolled off the left edge.
        auto* glue = command<EditorNavGlueToScenery>(Vector(x, y, 0.0f));
        // The time the rail needs to carry the turret from dx ahead of the anchor to ENTRY_X
        // behind it. If ENTRY_X were 500 and the speed 100, a dx of 300 would give 8 seconds. Once
        // that is over the navigator's kill removes the turret. The recipe's railSpeed must not be
        // zero.
        glue->duration = (dx + ENTRY_X) / recipe.railSpeed;
        auto* turret = enemy<EditorEnemyChaingun>(Vector(x, y, 0.0f), navigator({glue}, true));
        turret->burstCount = 3;
        // Staggers the opening shots: 1.0, 1.4 and 1.8 for three turrets. A spot skipped for want
        // of a floor leaves its gap in the sequence.
        turret->initialDelay = 1.0 + 0.4 * static_cast<double>(i);
        turret->initialHeading = HALF_PI;
        out.push_back(turret);
    }
    return out;
}

std::vector<A99Object*> LevelCast::leader() {
    // A marker leads two divers across; it holds nothing up itself.
    EditorBezierPath* across = crossing(random.range(-60.0f, 100.0f), random.range(-60.0f, 60.0f));
    auto* lead = enemy<EditorEnemyDummy>(at(ENTRY_X, 0.0f),
                                         navigator({move<EditorNavGotoBezier>(across, kCastCrossSpeed)}, true));
    // The marker is the first member and the divers follow it into the same group, three members
    // in all.
    std::vector<EditorEnemy*> members{lead};
    // The divers fly the same curve at the same speed as the marker, so the wait alone sets the
    // distance: a lag of 0.6 keeps a diver about 0.11 of the path behind. Each needs its own wait
    // and move commands, while the curve is shared.
    for (float lag : {0.6f, 1.2f}) {
        auto* behind = move<EditorNavGotoBezier>(across, kCastCrossSpeed);
        auto* wait = command<EditorNavDelay>(anchor);
        wait->delay = lag;
        members.push_back(
            enemy<EditorEnemyChickScuba>(at(ENTRY_X + 40.0f, 0.0f), navigator({wait, behind}, true)));
    }
    return {simpleGroup(members)};
}

// Plain decoration: the strips are filed straight into the level and no trigger spawns them. They
// are spread over the section by its own start and length, so this needs section to be set but not
// the anchor.
void LevelCast::strips() {
    Quad* weed = picture(L"seaweed:0");
    if (!weed) return;
    for (int32_t i = 0; i < 2; ++i) {
        const float x = rail.sectionX(section) + rail.sectionLength(section) * random.range(0.1f, 0.9f);
        // The first strip always grows from the floor. The second hangs if there is a ceiling at
        // its x, and otherwise grows from the floor as well; with neither, it is left out.
        const bool bHanging = !std::isnan(ceilingAt(x)) && i == 1;
        const float base = bHanging ? ceilingAt(x) : floorAt(x);
        if (std::isnan(base)) continue;
        // The sign carries the direction. The tip and both tangents are worked out from length, so
        // a hanging strip needs no further special case.
        const float length = random.range(90.0f, 160.0f) * (bHanging ? -1.0f : 1.0f);
        auto* strip = new EditorBezierStrip();
        strip->position = Vector(x, base, 0.0f);
        strip->pRefQuad = weed;
        strip->deformSegments = 8;
        strip->skinBulge = 0.5f;
        strip->skinThicknessScale = random.range(0.5f, 0.8f);
        strip->color = recipe.plantTint;
        EditorBezierVertex* root = strip->addVertex(Vector(0.0f, 0.0f, 0.0f));
        EditorBezierVertex* tip = strip->addVertex(Vector(random.range(-30.0f, 30.0f), length, 0.0f));
        root->setTangent(Vector(0.0f, length * 0.4f, 0.0f));
        tip->setTangent(Vector(random.range(-20.0f, 20.0f), length * 0.4f, 0.0f));
        strip->onEdited();
        strip->updateVisuals();
        SceneryLevelBuilder::file(strip, nullptr);
    }
}

// Expects the anchor at BOSS_AT. Apart from the earth boss, which gets a navigator without
// commands or kill, the bosses are made without a course. A cast not listed here yields an empty
// list, for which trigger() makes nothing.
std::vector<A99Object*> LevelCast::boss() {
    switch (recipe.cast) {
        case LevelRecipe::CAST_WATER:
            return {enemy<EditorEnemyBossJellyfish>(anchor, nullptr)};
        case LevelRecipe::CAST_CAVE:
            return {enemy<EditorEnemyBossCave>(anchor, nullptr)};
        case LevelRecipe::CAST_STORM:
            return {enemy<EditorEnemyBossIce>(anchor, nullptr)};
        case LevelRecipe::CAST_EARTH:
            // Stands where its spawner stands, right of the middle.
            return {enemy<EditorEnemyBossCoop>(at(150.0f, 20.0f), navigator({}, false))};
    }
    return {};
}

// --- The planets ------------------------------------------------------------------------

void LevelCast::water() {
    // The counter is the member, not a local variable, because the helpers read it. Squads grow by
    // integer division: the opening swoop has 4 divers in sections 0 and 1, 5 in sections 2 and 3,
    // and so on.
    for (section = 0; section < RailPlan::SECTIONS - 1; ++section) {
        strips();
        moveAnchor(kCastShares[0]);
        trigger(kCastShares[0], swoop<EditorEnemyChickScuba>(4 + section / 2, 0.35));
        moveAnchor(kCastShares[1]);
        // Even sections get a formation, odd ones jellyfish. Section 4, for example, has 4 columns
        // by 3 rows with pattern 1.
        if (section % 2 == 0)
            trigger(kCastShares[1], formation<EditorEnemyChickScuba>(4, 2 + section / 4, section % 3));
        else
            trigger(kCastShares[1], jellyfish(3 + section / 3));
        moveAnchor(kCastShares[2]);
        // The leader comes in sections 0, 3, 6 and so on. Since this turns on 3 and the choice
        // above on 2, the pairings repeat only after six sections.
        if (section % 3 == 0)
            trigger(kCastShares[2], leader());
        else
            trigger(kCastShares[2], submarines());
        moveAnchor(kCastShares[3]);
        // The first three sections have no fourth trigger, which makes for an easier start.
        if (section >= 3)
            trigger(kCastShares[3], crossers<EditorEnemyChickScuba, EditorNavGotoBezier>(3, 0.5));
    }
}

void LevelCast::cave() {
    for (section = 0; section < RailPlan::SECTIONS - 1; ++section) {
        strips();
        moveAnchor(kCastShares[0]);
        std::vector<A99Object*> first = crystals(2 + section % 2);
        // Crystals and plants share one spawner, so their sum must fit its slots: section 5 asks
        // for 3 crystals and 2 plants. trigger() records a problem if a change to these counts
        // goes over.
        for (A99Object* plant : cavePlants(1 + section / 5)) first.push_back(plant);
        trigger(kCastShares[0], first);
        moveAnchor(kCastShares[1]);
        if (section % 2 == 0)
            trigger(kCastShares[1], chickenMix(5 + section / 2));
        else
            trigger(kCastShares[1], swoop<EditorEnemyChick>(4 + section / 2, 0.35));
        moveAnchor(kCastShares[2]);
        // Either hazard may be missing, depending on the ceiling and the floor at its spot. If
        // both are, the list is empty and no trigger is made here.
        std::vector<A99Object*> third = tentacle();
        if (section % 2 == 0)
            for (A99Object* animator : polyp()) third.push_back(animator);
        trigger(kCastShares[2], third);
        moveAnchor(kCastShares[3]);
        // Sections 1, 4, 7 and so on; the pattern passed on is therefore 1 each time.
        if (section % 3 == 1)
            trigger(kCastShares[3], formation<EditorEnemyChick>(3, 2, section % 3));
        else
            trigger(kCastShares[3], crossers<EditorEnemyRazizor, EditorNavGotoBezierScenery>(3, 0.6));
    }
}

void LevelCast::storm() {
    // Unlike water and cave, this loop plants no strips. Thunder and ice rocks open each section,
    // and only the rocks increase, by one every three sections.
    for (section = 0; section < RailPlan::SECTIONS - 1; ++section) {
        moveAnchor(kCastShares[0]);
        trigger(kCastShares[0], thunder());
        moveAnchor(kCastShares[1]);
        trigger(kCastShares[1], iceRocks(3 + section / 3));
        moveAnchor(kCastShares[2]);
        // Together with the choice below this gives two kinds of section: even ones with a
        // tumbling swoop and a formation, odd ones with crossers and sphere ships.
        if (section % 2 == 0)
            trigger(kCastShares[2], swoop<EditorEnemyChickTumble>(4 + section / 2, 0.35));
        else
            trigger(kCastShares[2], crossers<EditorEnemyChickTumble, EditorNavGotoBezierGlued>(5, 0.4));
        moveAnchor(kCastShares[3]);
        if (section % 2 == 1)
            trigger(kCastShares[3], sphereShips());
        else
            trigger(kCastShares[3], formation<EditorEnemyChickTumble>(4, 2, EditorNavGlueToGrid::PATTERN_BOUNCE));
    }
}

void LevelCast::earth() {
    for (section = 0; section < RailPlan::SECTIONS - 1; ++section) {
        moveAnchor(kCastShares[0]);
        trigger(kCastShares[0], swoop<EditorEnemyUfoSaucerChick>(3 + section / 3, 0.6));
        moveAnchor(kCastShares[1]);
        trigger(kCastShares[1], crossers<EditorEnemyUfoSaucerRazizor, EditorNavGotoBezier>(3, 0.8));
        // Sections before groundFromSection end here with two triggers, as turrets need ground to
        // stand on. The rest get the turrets as their third, and the fourth share is not used on
        // this planet.
        if (section < recipe.groundFromSection) continue;
        moveAnchor(kCastShares[2]);
        trigger(kCastShares[2], chainguns(3));
    }
}

}  // namespace levelgen
