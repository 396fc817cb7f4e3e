/*
 * Turns a placed editor object into a live UfoSaucerChick through spawnRecorded, with a callback
 * for its construct message; the editor picture comes from the same "ufoPilot" set as the
 * chicken's saucer, at another frame.
 */
#include "game/level/EditorEnemyUfoSaucerChick.h"

#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyUfoSaucerChick, 0xf256d754u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyUfoSaucerChick))

EditorEnemyUfoSaucerChick::EditorEnemyUfoSaucerChick() { setEditorPicture(L"ufoPilot:2"); }

EditorEnemyUfoSaucerChick::~EditorEnemyUfoSaucerChick() = default;

OqaBase* EditorEnemyUfoSaucerChick::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new UfoSaucerChick(), spawnIndex, [](UfoSaucerChick* c) { UfoSaucerChickConstructRPC::send(c); });
}
