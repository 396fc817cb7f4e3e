#pragma once
// A navigation command that makes the enemy attack once, with its attack
// kind, where the command starts; it runs until its duration is over.
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavAttack : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    int32_t attackType = 0;

    // editorSkin "editor_icons:26".
    EditorNavAttack();
    ~EditorNavAttack() override;

    // After EditorNavCommand's: "attackType".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavAttack made in the creation order, recorded under the index.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
};
