#pragma once
// Places a sphere ship.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemySphereShip5 : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "sphereship5:0".
    EditorEnemySphereShip5();
    ~EditorEnemySphereShip5() override;

    // A SphereShip5 made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
