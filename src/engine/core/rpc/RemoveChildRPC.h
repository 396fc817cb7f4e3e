#pragma once
// Remote call of OqaBase::removeChild: the object leaves the target's children on every peer.
#include "engine/core/rpc/RPC.h"

class RemoveChildRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    OqaBase* object = nullptr;

    RemoveChildRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    RemoveChildRPC(OqaBase* target, OqaBase* object);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
};
