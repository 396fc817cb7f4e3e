/*
 * Turns a placed editor object into a live UfoSaucerRazizor through spawnRecorded, with a callback
 * for its construct message; the editor picture shares the "ufoPilot" set with the chick's saucer
 * and differs by frame.
 */
#include "game/level/EditorEnemyUfoSaucerRazizor.h"

#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyUfoSaucerRazizor, 0xe36a09c7u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyUfoSaucerRazizor))

EditorEnemyUfoSaucerRazizor::EditorEnemyUfoSaucerRazizor() { setEditorPicture(L"ufoPilot:4"); }

EditorEnemyUfoSaucerRazizor::~EditorEnemyUfoSaucerRazizor() = default;

OqaBase* EditorEnemyUfoSaucerRazizor::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new UfoSaucerRazizor(), spawnIndex, [](UfoSaucerRazizor* c) { UfoSaucerRazizorConstructRPC::send(c); });
}
