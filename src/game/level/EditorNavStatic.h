#pragma once
// A navigation command that holds the enemy at this command's place, seen
// through the level camera as the command spawns: a fixed screen place.
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavStatic : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    float orientation = 0.0f;

    // editorSkin "editor_icons:2".
    EditorNavStatic();
    ~EditorNavStatic() override;

    // After EditorNavCommand's: "orientation".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavStatic made in the creation order, recorded under the index.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
};
