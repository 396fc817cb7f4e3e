#pragma once
// What the game's objects read of the running game's scenery: the scenery
// level's terrain, camera, editor objects, rail triggers and helper circles,
// and the background's sea, camera height and hyperspace. The level and the
// background, which build above the objects and the waves, each implement
// their part; the play field returns the
// game's scenery. This base answers every query with "none" and is the
// scenery of a game without one (Scenery::none()).
#include <cstdint>
#include <functional>
#include <optional>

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

    // A rail trigger of the level as a prefab wave reads it.
    struct RailTrigger {
        bool bFired = false;
    };
    // Calls due with the editor UID of each live, unfired rail trigger of the
    // level from the rail distance of the camera rail node of that rail index
    // up to (not including) the distance travelled, in list order, as it
    // goes (a call may fire the trigger); none without such a node.
    virtual void forEachDueRailTrigger(int32_t railIndex, float travelled,
                                       const std::function<void(int32_t)>& due) const;
    // The level's rail trigger of that editor UID; none when it has no such
    // trigger (or the object of that UID is no rail trigger).
    virtual std::optional<RailTrigger> findRailTrigger(int32_t editorUID) const;
    // Fires the level's rail trigger of that editor UID, which must exist.
    virtual void fireRailTrigger(int32_t editorUID) const;
    // A helper collision circle, made in the helpers layer, for every live
    // circle of the level in view that has none: in what the level camera
    // shows with its distance divided by the view factor.
    virtual void placeCircleHelpers(OqaBase* helpers, float viewFactor) const;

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
