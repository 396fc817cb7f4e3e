#pragma once
// Places the placeholder enemy.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyDummy : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "editor_icons:23".
    EditorEnemyDummy();
    ~EditorEnemyDummy() override;

    // A DummyEnemy made in the creation order, recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
};
