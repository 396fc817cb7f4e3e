/*
 * Replaces just the creation step with a RazizorPilot, announced by the shared
 * RazizorConstructRPC; the inherited spawnInGameEnemyPartial calls it, then sends the looks and
 * records the result under the index.
 */
#include "game/level/EditorEnemyRazizorPilot.h"

#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyRazizorPilot, 0x09ed8ca2u, OQA_PARENT(EditorEnemyRazizor),
                           OQA_LINK_FACTORY(EditorEnemyRazizorPilot))

EditorEnemyRazizorPilot::EditorEnemyRazizorPilot() = default;

EditorEnemyRazizorPilot::~EditorEnemyRazizorPilot() = default;

Razizor* EditorEnemyRazizorPilot::spawnBasicRazizor(int32_t*) {
    return createInOrder<RazizorPilot>(new RazizorPilot(), nullptr, [](RazizorPilot* c) { RazizorConstructRPC::send(c); });
}
