#pragma once
// Throws a large ice rock from a random place of a path in a random
// direction and speed. Each spawn index has its own place, drawn from a
// seed the first spawn after loading takes from the shared generator.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemy.h"

class EditorBezierPath;

class EditorIceRock : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Not stored: a loaded rock draws a new seed.
    uint32_t randomState = 0;
    // -1 until the first spawn draws it.
    int32_t seed = -1;
    ObjectRef<EditorBezierPath> pSpawnBezier{this};

    // Shown as "iceRocks:0".
    EditorIceRock();
    ~EditorIceRock() override;

    // While editing, after EditorEnemy's drawing: an arrow to the path.
    void render() override;
    // Ctrl+L takes the path under the pointer.
    bool handleEvent(Event* event) override;
    // After EditorEnemy's: "pSpawnBezier".
    void addPropertiesTo(PropertyContainer* container) override;
    // An IceRock of the largest size at the index's place on the path,
    // heading and speed from the shared generator, made in the creation
    // order and recorded under the index. NULL (a log line) without a path
    // of a segment.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;

    // The index's fraction along the path (0 <= f < 1); advances the state.
    float placeFraction(int32_t index);

protected:
    // A rock without a spawn path cannot spawn.
    std::wstring checkSettingsForPlay() override;
};
