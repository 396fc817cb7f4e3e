/*
 * Overrides just the creation step, so the base's autofire hand-over and navigator program still
 * follow once spawnRecorded has made and recorded the boss; NULL means it was refused.
 */
#include "game/level/EditorEnemyBossJellyfish.h"

#include "game/bosses/BossJellyfishA.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyBossJellyfish, 0x699f5726u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyBossJellyfish))

EditorEnemyBossJellyfish::EditorEnemyBossJellyfish() { setEditorPicture(L"bossJellyfish:0"); }

EditorEnemyBossJellyfish::~EditorEnemyBossJellyfish() = default;

OqaBase* EditorEnemyBossJellyfish::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new BossJellyfishA(), spawnIndex, [](BossJellyfishA* c) { c->construct(); });
}
