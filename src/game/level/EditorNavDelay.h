#pragma once
// A navigation command that holds the enemy where it starts for the delay
// (a duration of 0 or more on the base replaces it).
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavDelay : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    double delay = 1.0;

    // editorSkin "editor_icons:15".
    EditorNavDelay();
    ~EditorNavDelay() override;

    // While editing, after the base's drawing: the delay as a note.
    void render() override;
    // After EditorNavCommand's: "delay".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavDelay made in the creation order, recorded under the index.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
};
