#pragma once
// The running game's scenery as the play field returns it: the level's part
// answered by the loaded scenery level, the background's by the background,
// each as Scenery::none() while the game has no such part.
#include "engine/core/object/ObjectReference.h"
#include "game/framework/Scenery.h"

class ContextBackground;
class EditorLevel;

class GameScenery final : public Scenery {
public:
    // Reads the game's level and background where the game keeps them.
    GameScenery(EditorLevel* const& level, const ObjectRef<ContextBackground>& background)
        : level(level), background(background) {}

    bool isOverTerrain(const Vector& fieldPoint) const override;
    bool terrainNormalAt(const Vector& fieldPoint, Vector* normal) const override;
    bool bounceOffTerrain(const Vector& fieldPoint, Vector* velocity) const override;
    bool findLookPoint(Vector* point) const override;
    bool findCameraTarget(Vector* point) const override;
    OqaBase* findMiscObject(int32_t uid) const override;
    OqaBase* findSceneryObject(int32_t uid) const override;
    int32_t editorUIDOfObject(const OqaBase* object) const override;
    void forEachDueRailTrigger(int32_t railIndex, float travelled,
                               const std::function<void(int32_t)>& due) const override;
    std::optional<RailTrigger> findRailTrigger(int32_t editorUID) const override;
    void fireRailTrigger(int32_t editorUID) const override;
    void placeCircleHelpers(OqaBase* helpers, float viewFactor) const override;
    bool isUnderwaterScenery() const override;
    bool findCameraHeight(float* height) const override;
    float hyperspaceVisibility() const override;

private:
    // The loaded level's and the background's parts, or none().
    const Scenery& levelPart() const;
    const Scenery& backgroundPart() const;

    EditorLevel* const& level;
    const ObjectRef<ContextBackground>& background;
};
