#pragma once
// Places a saucer flown by a chicken.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyUfoSaucerRazizor : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "ufoPilot:4".
    EditorEnemyUfoSaucerRazizor();
    ~EditorEnemyUfoSaucerRazizor() override;

    // A UfoSaucerRazizor made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
