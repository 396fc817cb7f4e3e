#pragma once
// Places a saucer flown by a chick.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyUfoSaucerChick : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "ufoPilot:2".
    EditorEnemyUfoSaucerChick();
    ~EditorEnemyUfoSaucerChick() override;

    // A UfoSaucerChick made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
