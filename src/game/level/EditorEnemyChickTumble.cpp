/*
 * Makes a ChickTumble with the ChickConstructRPC the other chicks use; because the picture is also
 * the plain chick's, only the class tells the two apart in the editor.
 */
#include "game/level/EditorEnemyChickTumble.h"

#include "game/enemies/ChickTumble.h"
#include "game/enemies/ChickRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyChickTumble, 0x7c1c8070u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyChickTumble))

EditorEnemyChickTumble::EditorEnemyChickTumble() { setEditorPicture(L"chick:0"); }

EditorEnemyChickTumble::~EditorEnemyChickTumble() = default;

OqaBase* EditorEnemyChickTumble::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new ChickTumble(), spawnIndex, [](ChickTumble* c) { ChickConstructRPC::send(c); });
}
