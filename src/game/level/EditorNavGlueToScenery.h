#pragma once
// A navigation command that keeps the enemy at its place in the scrolling
// scenery from where the command starts.
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavGlueToScenery : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    float orientation = 0.0f;

    // editorSkin "editor_icons:20".
    EditorNavGlueToScenery();
    ~EditorNavGlueToScenery() override;

    // After EditorNavCommand's: "orientation".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavGlueToScenery made in the creation order, recorded under the index.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
};
