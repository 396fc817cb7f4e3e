#pragma once
// Places a jellyfish.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyJellyfish : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "jellyfish:0".
    EditorEnemyJellyfish();
    ~EditorEnemyJellyfish() override;

    // A Jellyfish made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
