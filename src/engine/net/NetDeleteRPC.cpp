/*
 * Carries one object pointer to the root object's local_netDelete: addArgumentsTo registers the
 * pointer as the call's argument, and execute hands it over.
 */
#include "engine/net/NetDeleteRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/net/NetRootObject.h"

OQA_IMPLEMENT_HASHED_CLASS(NetDeleteRPC, 0x4472ef3a, OQA_PARENT(RPC), OQA_RPC_FACTORY(NetDeleteRPC))

NetDeleteRPC::NetDeleteRPC(OqaBase* target_, OqaBase* object_) : NetDeleteRPC() {
    target = target_;
    object = object_;
}

void NetDeleteRPC::addArgumentsTo(PropertyContainer* container) {
    addPointerPropertyTo(&object, &OqaBase::classRecord, container, L"");
}

// The cast is unchecked, so target must be a NetRootObject, the class getTargetClass reports.
void NetDeleteRPC::execute() { static_cast<NetRootObject*>(target)->local_netDelete(object); }

RuntimeClass* NetDeleteRPC::getTargetClass() const { return &NetRootObject::classRecord; }
