/*
 * Sends a remote call in a chosen mode and notes every run of its handler. probe fills the record
 * class of that mode and calls it; when a record executes, it hands its arguments to local_probe
 * on the target object, which adds to runs and then calls the hook.
 */
#include "support/ProbeObject.h"

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/net/NetRole.h"

OQA_IMPLEMENT_CLASS(ProbeObject, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(ProbeObject))

std::function<void(ProbeObject*, int, int32_t)> ProbeObject::handlerHook;

// The base state goes first; this order is the packet layout, so both ends must share it.
void ProbeObject::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doInt(&value);
}

namespace {
template <class Record>
void sendProbe(ProbeObject* self, int32_t tag, ProbeObject* other) {
    Record call;
    call.target = self;
    call.tag = tag;
    call.other = other;
    call.call();
}
}  // namespace

void ProbeObject::probe(int mode, int32_t tag, ProbeObject* other) {
    // Any mode other than 2, 3 or 5 sends nothing and reports nothing.
    if (mode == 2) sendProbe<ProbeRPC2>(this, tag, other);
    if (mode == 3) sendProbe<ProbeRPC3>(this, tag, other);
    if (mode == 5) sendProbe<ProbeRPC5>(this, tag, other);
}

void ProbeObject::local_probe(int mode, int32_t tag, ProbeObject*) {
    NetRole* role = NetRole::getCurrent();
    // With no current role, all three flags are noted as false.
    runs.push_back({mode, tag, role && role->isServer(), role && role->bExecutesOnServer,
                    role && role->bExecutesOnClient});
    // Called after the run is noted, so a run caused from inside the hook stands later in the list
    // than its cause. The hook is static and serves all probe objects.
    if (handlerHook) handlerHook(this, mode, tag);
}

// Writes the members of one record class. The number given as mode goes both to the RPC base and
// into the noted run. The casts in execute are not checked at run time: they rely on target and
// other being ProbeObjects, the class named in the argument list and in getTargetClass.
#define PROBE_RPC_IMPLEMENT(Cls, mode)                                                                 \
    OQA_IMPLEMENT_CLASS(Cls, OQA_PARENT(RPC), OQA_RPC_FACTORY(Cls))                                    \
    Cls::Cls() : RPC(mode) {}                                                                          \
    void Cls::addArgumentsTo(PropertyContainer* container) {                                          \
        addPropertyTo(&tag, container, L"");                                                           \
        addPointerPropertyTo(&other, &ProbeObject::classRecord, container, L"");                       \
    }                                                                                                  \
    void Cls::execute() {                                                                              \
        static_cast<ProbeObject*>(target)->local_probe(mode, tag, static_cast<ProbeObject*>(other));   \
    }                                                                                                  \
    RuntimeClass* Cls::getTargetClass() const { return &ProbeObject::classRecord; }

// Class and number must agree, because probe picks by class: probe(2, ...) sends ProbeRPC2, whose
// run is then noted as mode 2.
PROBE_RPC_IMPLEMENT(ProbeRPC2, 2)
PROBE_RPC_IMPLEMENT(ProbeRPC3, 3)
PROBE_RPC_IMPLEMENT(ProbeRPC5, 5)
