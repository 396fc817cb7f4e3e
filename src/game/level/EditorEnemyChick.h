#pragma once
// Places a chick.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyChick : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "chick:0".
    EditorEnemyChick();
    ~EditorEnemyChick() override;

    // A Chick made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
