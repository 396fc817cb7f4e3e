/*
 * Declares the record that keeps the new state and its delay from construction or reading until
 * execute.
 */
#pragma once
// Remote call of OqaBase::gotoState: OqaBase::local_gotoState on every peer.
#include <cstdint>

#include "engine/core/rpc/RPC.h"

class GotoStateRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    int32_t newState = 0;
    double delay = 0;

    // Without CALLABLE_FROM_CLIENT, a client with a role can make this call only inside a handler
    // that also runs on the server.
    GotoStateRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    GotoStateRPC(OqaBase* target, int32_t newState, double delay);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
};
