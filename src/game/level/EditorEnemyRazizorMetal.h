#pragma once
// Places a metal chicken: the looks of every chicken spawner, only the
// class made differs.
#include <cstdint>

#include "game/level/EditorEnemyRazizor.h"

class EditorEnemyRazizorMetal : public EditorEnemyRazizor {
    OQA_DECLARE_CLASS();

public:
    EditorEnemyRazizorMetal();
    ~EditorEnemyRazizorMetal() override;

    // A registered, constructed metal chicken.
    Razizor* spawnBasicRazizor(int32_t* spawnIndex) override;
};
