#pragma once
// What a scenery level's sections bring into play: enemies on their courses,
// the hazards of the planet and the boss of section 9, each brought by rail
// triggers of its section. Built through the game's editor classes into the
// level being edited, every choice from the level's own generator.
//
// Every enemy that holds a section open ends its course inside the play
// field (a hold, an attack, a knot of a grid held inside) or with a kill
// command; the hazards go by themselves (scrolled away, struck, or at a
// rail mark before the section's end).
//
//   LevelCast cast(recipe, rail, random, pictures, level, floorAt, ceilingAt);
//   cast.build();          // failure() names the first problem
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"

class A99Object;
class EditorBezierPath;
class EditorEnemy;
class EditorHelperGrid;
class EditorLevel;
class EditorNavCommand;
class EditorNavigator;
class OqaBase;
class Quad;

namespace levelgen {

class LevelRandom;
class ManifestPictures;
class RailPlan;
struct LevelRecipe;

class LevelCast {
public:
    // Where the ground's edge is at a level x (NAN: no such ground there).
    using GroundAt = std::function<float(float)>;

    // Enemies come in from this far right of the camera, and hold or cross
    // within this part of the play field.
    static constexpr float ENTRY_X = 470.0f;
    static constexpr float FIELD_X = 360.0f;
    static constexpr float FIELD_Y = 200.0f;
    // The boss trigger's share of section 9 and the other triggers' shares
    // of their sections.
    static constexpr float BOSS_AT = 0.1f;

    LevelCast(const LevelRecipe& recipe, const RailPlan& rail, LevelRandom& random, ManifestPictures& pictures,
              EditorLevel* level, GroundAt floorAt, GroundAt ceilingAt);

    void build();
    // Empty, or the first thing that went wrong.
    const std::string& failure() const { return problem; }

private:
    const LevelRecipe& recipe;
    const RailPlan& rail;
    LevelRandom& random;
    ManifestPictures& pictures;
    EditorLevel* level;
    GroundAt floorAt;
    GroundAt ceilingAt;
    std::string problem;

    // The section being built, and the rail point of the trigger being built.
    int32_t section = 0;
    float triggerDistance = 0.0f;
    Vector anchor;

    Quad* picture(const wchar_t* name);
    // A point this far from the camera as it passes the trigger.
    Vector at(float dx, float dy) const { return Vector(anchor.x + dx, anchor.y + dy, 0.0f); }
    // The trigger at that share of the section, spawning the objects (up to ten).
    void trigger(float share, const std::vector<A99Object*>& spawned);
    void moveAnchor(float share);
    float sectionEnd() const;

    // Paths: knots (point, tangent) relative to the anchor.
    EditorBezierPath* path(const std::vector<std::pair<Vector, Vector>>& knots);
    EditorBezierPath* offsetter(EditorBezierPath* a, EditorBezierPath* b, int32_t mode, float step);
    // In from the right, the ends spread over that box (left, bottom, right, top).
    EditorBezierPath* entryBetween(float x0, float y0, float x1, float y1, int32_t instances);
    // Across the field from right to left at about that height.
    EditorBezierPath* crossing(float y, float swing);

    EditorNavigator* navigator(const std::vector<EditorNavCommand*>& commands, bool bKillAtEnd);
    template <class T>
    T* command(const Vector& where);
    template <class T>
    T* move(EditorBezierPath* along, float speed);
    template <class T>
    T* enemy(const Vector& where, EditorNavigator* course);
    EditorEnemy* delayGroup(EditorEnemy* contained, int32_t instances, double separation);
    EditorEnemy* firstNGroup(EditorEnemy* contained, int32_t instances, int32_t n);
    EditorEnemy* simpleGroup(const std::vector<EditorEnemy*>& members);

    // Squads: each returns what its trigger spawns.
    // In along spread paths, then attacking where they stop.
    template <class T>
    std::vector<A99Object*> swoop(int32_t count, double separation);
    // A grid held in the field and a group glued to its knots.
    template <class T>
    std::vector<A99Object*> formation(int32_t columns, int32_t rows, int32_t pattern);
    // Across the field and gone, on a goto kind of the caller's choice.
    template <class T, class Move>
    std::vector<A99Object*> crossers(int32_t count, double separation);
    std::vector<A99Object*> submarines();
    std::vector<A99Object*> jellyfish(int32_t count);
    std::vector<A99Object*> chickenMix(int32_t count);
    std::vector<A99Object*> crystals(int32_t count);
    std::vector<A99Object*> cavePlants(int32_t count);
    std::vector<A99Object*> tentacle();
    std::vector<A99Object*> polyp();
    std::vector<A99Object*> thunder();
    std::vector<A99Object*> iceRocks(int32_t count);
    std::vector<A99Object*> sphereShips();
    std::vector<A99Object*> chainguns(int32_t count);
    std::vector<A99Object*> leader();
    void strips();
    std::vector<A99Object*> boss();

    void water();
    void cave();
    void storm();
    void earth();
};

}  // namespace levelgen
