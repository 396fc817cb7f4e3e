/*
 * Supplies the scenery that answers "none", so that objects can query scenery without testing for
 * null. The virtual functions here are also the fallback for whatever an implementer leaves out.
 */
#include "game/framework/Scenery.h"

#include "game/framework/PlayField.h"

namespace {
// The one scenery of "none".
class NoScenery final : public Scenery {};
}  // namespace

const Scenery& Scenery::none() {
    // NoScenery exists because Scenery's constructor is protected. Being a local static, it is
    // built at the first call, and each caller gets the same object.
    static const NoScenery scenery;
    return scenery;
}

const Scenery& Scenery::of(const PlayField* field) { return field ? field->getScenery() : none(); }

// Where a query returns false, its out parameter is left unwritten, so callers must test the
// result before reading it.
bool Scenery::isOverTerrain(const Vector&) const { return false; }
bool Scenery::terrainNormalAt(const Vector&, Vector*) const { return false; }
bool Scenery::bounceOffTerrain(const Vector&, Vector*) const { return false; }
bool Scenery::findLookPoint(Vector*) const { return false; }
bool Scenery::findCameraTarget(Vector*) const { return false; }
OqaBase* Scenery::findMiscObject(int32_t) const { return nullptr; }
OqaBase* Scenery::findSceneryObject(int32_t) const { return nullptr; }
int32_t Scenery::editorUIDOfObject(const OqaBase*) const { return -1; }
// The callback is not invoked.
void Scenery::forEachDueRailTrigger(int32_t, float, const std::function<void(int32_t)>&) const {}
std::optional<Scenery::RailTrigger> Scenery::findRailTrigger(int32_t) const { return std::nullopt; }
void Scenery::fireRailTrigger(int32_t) const {}
void Scenery::placeCircleHelpers(OqaBase*, float) const {}
bool Scenery::isUnderwaterScenery() const { return false; }
bool Scenery::findCameraHeight(float*) const { return false; }
float Scenery::hyperspaceVisibility() const { return 0.0f; }
