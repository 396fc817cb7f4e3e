/*
 * Carries a child's removal to the peers: the constructor fills target and object, addArgumentsTo
 * registers object as the call's argument, and execute applies it through the target's
 * local_removeChild.
 */
#include "engine/core/rpc/RemoveChildRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"

OQA_IMPLEMENT_HASHED_CLASS(RemoveChildRPC, 0x98af025c, OQA_PARENT(RPC), OQA_RPC_FACTORY(RemoveChildRPC))

RemoveChildRPC::RemoveChildRPC(OqaBase* target_, OqaBase* object_) : RemoveChildRPC() {
    target = target_;
    object = object_;
}

void RemoveChildRPC::addArgumentsTo(PropertyContainer* container) {
    addPointerPropertyTo(&object, &OqaBase::classRecord, container, L"");
}

void RemoveChildRPC::execute() { target->local_removeChild(object); }
