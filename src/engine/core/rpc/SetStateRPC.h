#pragma once
// Remote call of OqaBase::setState: the state at once on every peer.
#include <cstdint>

#include "engine/core/rpc/RPC.h"

class SetStateRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    int32_t newState = 0;

    SetStateRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    SetStateRPC(OqaBase* target, int32_t newState);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
};
