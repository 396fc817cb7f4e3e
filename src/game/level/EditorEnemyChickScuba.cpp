/*
 * Differs from the plain chick's editor object in the class it makes and the picture it shows; the
 * construct call is the same ChickConstructRPC, sent from within spawnRecorded.
 */
#include "game/level/EditorEnemyChickScuba.h"

#include "game/enemies/ChickScuba.h"
#include "game/enemies/ChickRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyChickScuba, 0xd51b5555u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyChickScuba))

EditorEnemyChickScuba::EditorEnemyChickScuba() { setEditorPicture(L"chickScuba:0"); }

EditorEnemyChickScuba::~EditorEnemyChickScuba() = default;

OqaBase* EditorEnemyChickScuba::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new ChickScuba(), spawnIndex, [](ChickScuba* c) { ChickConstructRPC::send(c); });
}
