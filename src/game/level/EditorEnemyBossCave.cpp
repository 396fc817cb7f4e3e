/*
 * Supplies the creation step of a boss spawn: the construct call runs through spawnRecorded, so a
 * refused object yields NULL and is never recorded.
 */
#include "game/level/EditorEnemyBossCave.h"

#include "game/bosses/BossCaveA.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyBossCave, 0xcd9e4d5bu, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyBossCave))

EditorEnemyBossCave::EditorEnemyBossCave() { setEditorPicture(L"bossCave:0"); }

EditorEnemyBossCave::~EditorEnemyBossCave() = default;

OqaBase* EditorEnemyBossCave::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new BossCaveA(), spawnIndex, [](BossCaveA* b) { b->construct(); });
}
