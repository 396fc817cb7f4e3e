#include "game/controller/GameScenery.h"

#include "game/level/EditorLevel.h"
#include "game/scenery/ContextBackground.h"

const Scenery& GameScenery::levelPart() const { return level ? static_cast<const Scenery&>(*level) : none(); }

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
bool GameScenery::isUnderwaterScenery() const { return backgroundPart().isUnderwaterScenery(); }
bool GameScenery::findCameraHeight(float* height) const { return backgroundPart().findCameraHeight(height); }
float GameScenery::hyperspaceVisibility() const { return backgroundPart().hyperspaceVisibility(); }
