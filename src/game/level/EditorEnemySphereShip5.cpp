/*
 * Turns a placed editor object into a live SphereShip5: spawnRecorded receives the new instance,
 * the spawn index and a callback that sends the ship's own construct message.
 */
#include "game/level/EditorEnemySphereShip5.h"

#include "game/enemies/SphereShip5.h"
#include "game/enemies/SphereShip5RPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemySphereShip5, 0x96591155u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemySphereShip5))

EditorEnemySphereShip5::EditorEnemySphereShip5() { setEditorPicture(L"sphereship5:0"); }

EditorEnemySphereShip5::~EditorEnemySphereShip5() = default;

OqaBase* EditorEnemySphereShip5::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new SphereShip5(), spawnIndex, [](SphereShip5* c) { SphereShip5ConstructRPC::send(c); });
}
