#pragma once
// What the game's objects read of the running game's scenery level (its
// terrain, camera and editor objects), which builds above them: the level
// installs the entries at static initialisation. Each reads the current play
// field's level; null entries and a game without one read as "none".
#include <cstdint>

#include "engine/core/math/Vector.h"

class OqaBase;

struct SceneryLevelHooks {
    // A play field point lies over a live terrain the level collides with.
    static inline bool (*isOverTerrain)(const Vector& fieldPoint) = nullptr;
    // The first such terrain's upper normal at the column under the point
    // into *normal; false when the point is over none.
    static inline bool (*terrainNormalAt)(const Vector& fieldPoint, Vector* normal) = nullptr;
    // The first live collision terrain the point is inside of and moving
    // into reflects the velocity; true when one did.
    static inline bool (*bounceOffTerrain)(const Vector& fieldPoint, Vector* velocity) = nullptr;
    // The level camera's look point into *point (the origin without a
    // camera); false without a level.
    static inline bool (*lookPoint)(Vector* point) = nullptr;
    // The level camera's target into *point; false without a level or camera.
    static inline bool (*cameraTarget)(Vector* point) = nullptr;
    // The first live object of that editor UID in the level's misc list, or
    // in its four scenery layers (rear to front); NULL when none.
    static inline OqaBase* (*findMiscObject)(int32_t uid) = nullptr;
    static inline OqaBase* (*findSceneryObject)(int32_t uid) = nullptr;
    // An object's editor UID; -1 for NULL or an object that has none.
    static inline int32_t (*editorUIDOf)(const OqaBase* object) = nullptr;
};
