/*
 * Carries one object pointer for a call on target: the same field is described as an argument for
 * the wire and handed to local_addChild. The target must be set before execute.
 */
#include "engine/core/rpc/AddChildRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"

OQA_IMPLEMENT_HASHED_CLASS(AddChildRPC, 0x02468b57, OQA_PARENT(RPC), OQA_RPC_FACTORY(AddChildRPC))

AddChildRPC::AddChildRPC(OqaBase* target_, OqaBase* object_) : AddChildRPC() {
    target = target_;
    object = object_;
}

void AddChildRPC::addArgumentsTo(PropertyContainer* container) {
    addPointerPropertyTo(&object, &OqaBase::classRecord, container, L"");
}

void AddChildRPC::execute() { target->local_addChild(object); }
