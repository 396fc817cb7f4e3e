/*
 * Spawns a DummyEnemy using the general EnemyConstructRPC, with no settings of its own to pass; a
 * refused object is not recorded and comes back as NULL.
 */
#include "game/level/EditorEnemyDummy.h"

#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyDummy, 0x33977eb1u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyDummy))

EditorEnemyDummy::EditorEnemyDummy() { setEditorPicture(L"editor_icons:23"); }

EditorEnemyDummy::~EditorEnemyDummy() = default;

OqaBase* EditorEnemyDummy::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new DummyEnemy(), spawnIndex, [](DummyEnemy* c) { EnemyConstructRPC::send(c); });
}
