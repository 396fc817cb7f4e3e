#pragma once
// Places a diving chick.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyChickScuba : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "chickScuba:0".
    EditorEnemyChickScuba();
    ~EditorEnemyChickScuba() override;

    // A ChickScuba made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
