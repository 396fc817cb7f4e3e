#pragma once
// What the game's objects read of the running game's scenery: the scenery
// level's terrain, camera and editor objects, and the background's sea,
// camera height and hyperspace. The level and the background, which build
// above the objects, each implement their part; the play field returns the
// game's scenery. This base answers every query with "none" and is the
// scenery of a game without one (Scenery::none()).
#include <cstdint>

#include "engine/core/math/Vector.h"

class OqaBase;
class PlayField;

class Scenery {
public:
    // The scenery of a game that has none: every query answers "none".
    static const Scenery& none();
    // The play field's scenery; none() without a play field.
    static const Scenery& of(const PlayField* field);

    // A play field point lies over a live terrain the level collides with.
    virtual bool isOverTerrain(const Vector& fieldPoint) const;
    // The first such terrain's upper normal at the column under the point
    // into *normal; false when the point is over none.
    virtual bool terrainNormalAt(const Vector& fieldPoint, Vector* normal) const;
    // The first live collision terrain the point is inside of and moving
    // into reflects the velocity; true when one did.
    virtual bool bounceOffTerrain(const Vector& fieldPoint, Vector* velocity) const;
    // The level camera's look point into *point (the origin without a
    // camera); false without a level.
    virtual bool findLookPoint(Vector* point) const;
    // The level camera's target into *point; false without a level or camera.
    virtual bool findCameraTarget(Vector* point) const;
    // The first live object of that editor UID in the level's misc list, or
    // in its four scenery layers (rear to front); NULL when none.
    virtual OqaBase* findMiscObject(int32_t uid) const;
    virtual OqaBase* findSceneryObject(int32_t uid) const;
    // An object's editor UID; -1 for NULL or an object that has none.
    virtual int32_t editorUIDOfObject(const OqaBase* object) const;

    // The background shows the sea.
    virtual bool isUnderwaterScenery() const;
    // The background camera's height into *height; false without a camera.
    virtual bool findCameraHeight(float* height) const;
    // How far the background is into hyperspace, 0 to 1.
    virtual float hyperspaceVisibility() const;

protected:
    Scenery() = default;
    ~Scenery() = default;
};
