#pragma once
// Places a tumbling chick; the editor shows it as a plain chick.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyChickTumble : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "chick:0".
    EditorEnemyChickTumble();
    ~EditorEnemyChickTumble() override;

    // A ChickTumble made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
