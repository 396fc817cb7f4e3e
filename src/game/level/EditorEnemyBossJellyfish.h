#pragma once
// Places the jellyfish boss: its fight starts when the spawned boss is constructed.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossJellyfish : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossJellyfish:0".
    EditorEnemyBossJellyfish();
    ~EditorEnemyBossJellyfish() override;

    // A BossJellyfishA made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
