/*
 * Runs the held call record on this side only: neither branch queues it for a peer. executeLocally
 * asserts a current role, so without one execute is called directly.
 */
#include "engine/core/property/PropertyRPCBase.h"

#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RemoteCallRole.h"

OQA_IMPLEMENT_CLASS_ID(PropertyRPCBase, 0x83095445, OQA_PARENT(PropertyContainer), OQA_NO_FACTORY)

PropertyRPCBase::PropertyRPCBase(const std::wstring& name, int32_t flags) : PropertyContainer(name, flags) {}

void PropertyRPCBase::activate() {
    RPC* call = getRPC();
    if (RemoteCallRole::getCurrent())
        call->executeLocally();
    else
        call->execute();
}
