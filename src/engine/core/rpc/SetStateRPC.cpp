/*
 * Carries a state change to the peers: the constructor fills target and newState, addArgumentsTo
 * registers newState as the argument, and execute applies it through local_setState.
 */
#include "engine/core/rpc/SetStateRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"

OQA_IMPLEMENT_HASHED_CLASS(SetStateRPC, 0x21ae2a05, OQA_PARENT(RPC), OQA_RPC_FACTORY(SetStateRPC))

SetStateRPC::SetStateRPC(OqaBase* target_, int32_t newState_) : SetStateRPC() {
    target = target_;
    newState = newState_;
}

void SetStateRPC::addArgumentsTo(PropertyContainer* container) {
    addPropertyTo(&newState, container, L"");
}

void SetStateRPC::execute() { target->local_setState(newState); }
