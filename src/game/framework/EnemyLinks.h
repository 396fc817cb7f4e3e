#pragma once
// What the floors below the enemies use of an enemy, which builds above
// them: records name Enemy and HelperGrid while only declared, and a
// navigator holds its host as the game object it is (the rest it reads
// through navigation/NavigatorHost.h).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/rpc/RPCArgument.h"
#include "game/framework/GameObject.h"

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
// An enemy or grid as the game object it is (both are); NULL for NULL.
template <class C>
GameObject* asGameObject(C* object) {
    return static_cast<GameObject*>(asObject(object));
}
