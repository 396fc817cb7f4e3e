/*
 * Turns the placed object into a boss at spawn time, passing construct as a callback so that
 * creating, constructing and recording stay together in spawnRecorded.
 */
#include "game/level/EditorEnemyBossIce.h"

#include "game/bosses/BossIceA.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyBossIce, 0xcfed9fedu, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyBossIce))

EditorEnemyBossIce::EditorEnemyBossIce() { setEditorPicture(L"bossIceCube:0"); }

EditorEnemyBossIce::~EditorEnemyBossIce() = default;

OqaBase* EditorEnemyBossIce::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new BossIceA(), spawnIndex, [](BossIceA* b) { b->construct(); });
}
