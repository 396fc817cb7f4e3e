#pragma once
// Places the coop boss: its fight starts when the spawned boss is constructed.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossCoop : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossCoop:0".
    EditorEnemyBossCoop();
    ~EditorEnemyBossCoop() override;

    // A BossCoopA made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
