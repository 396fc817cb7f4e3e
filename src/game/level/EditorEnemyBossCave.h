#pragma once
// Places the cave boss. Its fight class is not part of the game yet: until it
// is, the spawner cannot spawn and a level played refuses it.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossCave : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossCave:0".
    EditorEnemyBossCave();
    ~EditorEnemyBossCave() override;
};
