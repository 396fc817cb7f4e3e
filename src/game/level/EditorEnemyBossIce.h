#pragma once
// Places the ice boss: its fight starts when the spawned boss is constructed.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossIce : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossIceCube:0".
    EditorEnemyBossIce();
    ~EditorEnemyBossIce() override;

    // A BossIceA made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
