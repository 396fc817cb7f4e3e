#pragma once
// Places the cave boss: its fight starts when the spawned boss is constructed.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossCave : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossCave:0".
    EditorEnemyBossCave();
    ~EditorEnemyBossCave() override;

    // A BossCaveA made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
