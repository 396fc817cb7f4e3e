#pragma once
// A navigation command that holds the enemy at this command's place in the
// scenery: the target scrolls with the level from the spawn on.
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavStaticJIT : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    float orientation = 0.0f;

    // editorSkin "editor_icons:2".
    EditorNavStaticJIT();
    ~EditorNavStaticJIT() override;

    // After EditorNavCommand's: "orientation".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavStaticJIT made in the creation order, recorded under the index.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
};
