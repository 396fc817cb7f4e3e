/*
 * Forwards each scenery question to one of two parts, chosen anew at every call. Terrain, look
 * points, objects and rail triggers go to the level; water, camera height and hyperspace go to the
 * background. The members are references to the game's own variables, so a level or background
 * that is swapped later is picked up by the next call without any notice. Because none() stands in
 * for an absent part, the forwarding methods need no null checks.
 */
#include "game/controller/GameScenery.h"

#include "game/level/EditorLevel.h"
#include "game/scenery/ContextBackground.h"

// The result is meant for one immediate call. A caller that kept it would still hold the old part
// after the game changes its level.
const Scenery& GameScenery::levelPart() const { return level ? static_cast<const Scenery&>(*level) : none(); }

// The pointer is read once into a local, so the null test and the returned object cannot differ.
const Scenery& GameScenery::backgroundPart() const {
    const ContextBackground* current = background.get();
    return current ? static_cast<const Scenery&>(*current) : none();
}

bool GameScenery::isOverTerrain(const Vector& fieldPoint) const { return levelPart().isOverTerrain(fieldPoint); }
bool GameScenery::terrainNormalAt(const Vector& fieldPoint, Vector* normal) const {
    return levelPart().terrainNormalAt(fieldPoint, normal);
}
bool GameScenery::bounceOffTerrain(const Vector& fieldPoint, Vector* velocity) const {
    return levelPart().bounceOffTerrain(fieldPoint, velocity);
}
bool GameScenery::findLookPoint(Vector* point) const { return levelPart().findLookPoint(point); }
bool GameScenery::findCameraTarget(Vector* point) const { return levelPart().findCameraTarget(point); }
OqaBase* GameScenery::findMiscObject(int32_t uid) const { return levelPart().findMiscObject(uid); }
OqaBase* GameScenery::findSceneryObject(int32_t uid) const { return levelPart().findSceneryObject(uid); }
int32_t GameScenery::editorUIDOfObject(const OqaBase* object) const { return levelPart().editorUIDOfObject(object); }
void GameScenery::forEachDueRailTrigger(int32_t railIndex, float travelled,
                                        const std::function<void(int32_t)>& due) const {
    levelPart().forEachDueRailTrigger(railIndex, travelled, due);
}
std::optional<Scenery::RailTrigger> GameScenery::findRailTrigger(int32_t editorUID) const {
    return levelPart().findRailTrigger(editorUID);
}
void GameScenery::fireRailTrigger(int32_t editorUID) const { levelPart().fireRailTrigger(editorUID); }
void GameScenery::placeCircleHelpers(OqaBase* helpers, float viewFactor) const {
    levelPart().placeCircleHelpers(helpers, viewFactor);
}
bool GameScenery::isUnderwaterScenery() const { return backgroundPart().isUnderwaterScenery(); }
bool GameScenery::findCameraHeight(float* height) const { return backgroundPart().findCameraHeight(height); }
float GameScenery::hyperspaceVisibility() const { return backgroundPart().hyperspaceVisibility(); }
