#pragma once
// Places the ice boss. Its fight class is not part of the game yet: until it
// is, the spawner cannot spawn and a level played refuses it.
#include <cstdint>

#include "game/level/EditorEnemy.h"

class EditorEnemyBossIce : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // Shown as "bossIceCube:0".
    EditorEnemyBossIce();
    ~EditorEnemyBossIce() override;
};
