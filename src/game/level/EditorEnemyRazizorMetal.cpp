/*
 * Swaps only the class that is created: RazizorMetal still goes out through the shared
 * RazizorConstructRPC, and the inherited spawnInGameEnemyPartial does the styling and the
 * recording after this step returns.
 */
#include "game/level/EditorEnemyRazizorMetal.h"

#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyRazizorMetal, 0x09b531cdu, OQA_PARENT(EditorEnemyRazizor),
                           OQA_LINK_FACTORY(EditorEnemyRazizorMetal))

EditorEnemyRazizorMetal::EditorEnemyRazizorMetal() = default;

EditorEnemyRazizorMetal::~EditorEnemyRazizorMetal() = default;

Razizor* EditorEnemyRazizorMetal::spawnBasicRazizor(int32_t*) {
    return createInOrder<RazizorMetal>(new RazizorMetal(), nullptr, [](RazizorMetal* c) { RazizorConstructRPC::send(c); });
}
