#pragma once
// Spawns instances of one editor enemy into a GroupFirstN, which keeps at
// most N of them in play and refills from the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemyGroup.h"

class EditorEnemyGroupFirstN : public EditorEnemyGroup {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<EditorEnemy> pContainedEnemy{this};
    int32_t instancesToSpawn = 9;
    int32_t numberN = 999;

    // editorSkin "editor_icons:24"; does not advance an outer group's index.
    EditorEnemyGroupFirstN();
    ~EditorEnemyGroupFirstN() override;

    // While editing: the line to the contained enemy and "instances=%d N=%d".
    void render() override;
    // While editing, Ctrl+L on an editor enemy makes it the contained one.
    bool handleEvent(Event* event) override;
    // After EditorEnemyGroup's: "pContainedEnemy", "instancesToSpawn",
    // "numberN".
    void addPropertiesTo(PropertyContainer* container) override;
    std::wstring checkLoaded() override;
    // The group, recorded under the incoming index, then its members.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    void collectSpawnedEnemies(std::vector<EditorEnemy*>* out) override;

protected:
    std::wstring checkSettingsForPlay() override;
};
