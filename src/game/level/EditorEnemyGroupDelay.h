#pragma once
// Spawns instances of one editor enemy into a GroupDelay, which holds them
// back and releases them in timed batches.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemyGroup.h"

class EditorEnemyGroupDelay : public EditorEnemyGroup {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<EditorEnemy> pContainedEnemy{this};
    int32_t instancesToSpawn = 9;
    double initialDelay = 0.0;
    double separationDelayMin = 0.1;
    double separationDelayMax = 0.1;
    int32_t batchCount = 1;
    bool bForceSpawnIfEmpty = false;

    // editorSkin "editor_icons:11"; does not advance an outer group's index.
    EditorEnemyGroupDelay();
    ~EditorEnemyGroupDelay() override;

    // While editing: the line to the contained enemy and "instances=%d".
    void render() override;
    // While editing, Ctrl+L on an editor enemy makes it the contained one.
    bool handleEvent(Event* event) override;
    // After EditorEnemyGroup's: "pContainedEnemy", "instancesToSpawn",
    // "initialDelay", "separationDelayMin", "separationDelayMax",
    // "batchCount", "bForceSpawnIfEmpty".
    void addPropertiesTo(PropertyContainer* container) override;
    std::wstring checkLoaded() override;
    // The group, recorded under the incoming index, then its members.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    void collectSpawnedEnemies(std::vector<EditorEnemy*>* out) override;

protected:
    std::wstring checkSettingsForPlay() override;
};
