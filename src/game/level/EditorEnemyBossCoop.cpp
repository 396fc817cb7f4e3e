/*
 * Makes the boss and hands its construct call to spawnRecorded, which records the object only if
 * the role let it be made and otherwise returns NULL.
 */
#include "game/level/EditorEnemyBossCoop.h"

#include "game/bosses/BossCoopA.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyBossCoop, 0xcd9e880du, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyBossCoop))

EditorEnemyBossCoop::EditorEnemyBossCoop() { setEditorPicture(L"bossCoop:0"); }

EditorEnemyBossCoop::~EditorEnemyBossCoop() = default;

OqaBase* EditorEnemyBossCoop::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new BossCoopA(), spawnIndex, [](BossCoopA* c) { c->construct(); });
}
