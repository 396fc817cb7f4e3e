#pragma once
// Places a pilot chicken: the looks of every chicken spawner, only the
// class made differs.
#include <cstdint>

#include "game/level/EditorEnemyRazizor.h"

class EditorEnemyRazizorPilot : public EditorEnemyRazizor {
    OQA_DECLARE_CLASS();

public:
    EditorEnemyRazizorPilot();
    ~EditorEnemyRazizorPilot() override;

    // A registered, constructed pilot chicken.
    Razizor* spawnBasicRazizor(int32_t* spawnIndex) override;
};
