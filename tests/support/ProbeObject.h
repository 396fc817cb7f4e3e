#pragma once
// A replicated test object with three remote calls, one per routing mode
// (2: clients only, 3: server and clients, 5: server, callable from a
// client). Every run of a call is noted with the side it ran on and the
// role's execution flags at that moment.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object/OqaBase.h"
#include "engine/core/rpc/RPC.h"

class NetRole;

class ProbeObject : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    struct Run {
        int mode;
        int32_t tag;
        bool bServer;
        bool bExecutesOnServer;
        bool bExecutesOnClient;
    };

    // Replicated by netSerializeState after the child list.
    int32_t value = 0;
    std::vector<Run> runs;
    int postReplicateCount = 0;
    int postReplicateLateCount = 0;

    // Runs inside every handler, on every side (nested calls, spawning).
    static std::function<void(ProbeObject* self, int mode, int32_t tag)> handlerHook;

    void netSerializeState(Packet& packet) override;
    void netPostReplicate() override { ++postReplicateCount; }
    void netPostReplicateLate() override { ++postReplicateLateCount; }

    // The sender of the call of that mode (2, 3 or 5).
    void probe(int mode, int32_t tag, ProbeObject* other = nullptr);
    void local_probe(int mode, int32_t tag, ProbeObject* other);
};

// The record of mode 2, 3 or 5; its argument `other` must be a ProbeObject.
#define PROBE_RPC_CLASS(Cls)                                           \
    class Cls : public RPC {                                           \
        OQA_DECLARE_CLASS();                                           \
                                                                       \
    public:                                                            \
        int32_t tag = 0;                                               \
        OqaBase* other = nullptr;                                      \
        Cls();                                                         \
        void addArgumentsTo(PropertyContainer* container) override;   \
        void execute() override;                                       \
        RuntimeClass* getTargetClass() const override;                 \
    };

PROBE_RPC_CLASS(ProbeRPC2)
PROBE_RPC_CLASS(ProbeRPC3)
PROBE_RPC_CLASS(ProbeRPC5)
