/*
 * Describes a state number and a delay for the wire, then passes both to local_gotoState. The
 * argument properties are nameless, so their order must match on both peers.
 */
#include "engine/core/rpc/GotoStateRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"

OQA_IMPLEMENT_HASHED_CLASS(GotoStateRPC, 0x7b13321b, OQA_PARENT(RPC), OQA_RPC_FACTORY(GotoStateRPC))

GotoStateRPC::GotoStateRPC(OqaBase* target_, int32_t newState_, double delay_) : GotoStateRPC() {
    target = target_;
    newState = newState_;
    delay = delay_;
}

void GotoStateRPC::addArgumentsTo(PropertyContainer* container) {
    addPropertyTo(&newState, container, L"");
    // A double is described as a half float, so the peer may get a slightly rounded delay.
    addPropertyTo(&delay, container, L"");
}

void GotoStateRPC::execute() { target->local_gotoState(newState, delay); }
