#pragma once
// What the floors below the enemies use of an enemy, which builds above
// them: records name Enemy and HelperGrid while only declared, and the few
// enemy parts a navigator reads go through functions the enemies define.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/rpc/RPCArgument.h"

class GameObject;
class Navigator;

OQA_RPC_OBJECT_ARGUMENT(Enemy);
OQA_RPC_OBJECT_ARGUMENT(HelperGrid);

// An enemy or grid as the engine object it is, and the one a reference
// typed to its class names (or NULL).
template <class C>
OqaBase* asObject(C* object) {
    return rpcargument::DeclaredObject<C>::toBase(object);
}
template <class C>
C* referenced(const ObjectRef<C>& reference) {
    return rpcargument::DeclaredObject<C>::fromBase(reference.target);
}
// The enemy as the game object it is; NULL for NULL.
GameObject* gameObjectOf(Enemy* enemy);
// The enemy's own navigator, or NULL.
Navigator* navigatorOf(Enemy* enemy);
// The enemy's attack record, sent: one shot of attackType at position.
void sendEnemyAttack(Enemy* enemy, const Vector& position, int32_t attackType);
// HelperGrid::getKnotPosition.
Vector gridKnotPosition(HelperGrid* grid, int32_t column, int32_t row, float* heading, bool bLocal);
