/*
 * Spawns a chick whose construct call goes out through ChickConstructRPC instead of a method of
 * the chick; spawnRecorded gives NULL when the role refuses it.
 */
#include "game/level/EditorEnemyChick.h"

#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyChick, 0x337e32e7u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyChick))

EditorEnemyChick::EditorEnemyChick() { setEditorPicture(L"chick:0"); }

EditorEnemyChick::~EditorEnemyChick() = default;

OqaBase* EditorEnemyChick::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new Chick(), spawnIndex, [](Chick* c) { ChickConstructRPC::send(c); });
}
