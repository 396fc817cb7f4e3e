#include "game/level/EditorEnemyBossIce.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyBossIce, 0xcfed9fedu, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyBossIce))

EditorEnemyBossIce::EditorEnemyBossIce() { setEditorPicture(L"bossIceCube:0"); }

EditorEnemyBossIce::~EditorEnemyBossIce() = default;
