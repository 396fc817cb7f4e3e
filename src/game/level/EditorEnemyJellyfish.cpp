/*
 * Turns a placed editor object into a live jellyfish: the new instance goes to spawnRecorded
 * together with the spawn index and a callback that sends its JellyfishConstructRPC.
 */
#include "game/level/EditorEnemyJellyfish.h"

#include "game/enemies/Jellyfish.h"
#include "game/enemies/JellyfishRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyJellyfish, 0xc3611e4fu, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyJellyfish))

EditorEnemyJellyfish::EditorEnemyJellyfish() { setEditorPicture(L"jellyfish:0"); }

EditorEnemyJellyfish::~EditorEnemyJellyfish() = default;

OqaBase* EditorEnemyJellyfish::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new Jellyfish(), spawnIndex, [](Jellyfish* c) { JellyfishConstructRPC::send(c); });
}
