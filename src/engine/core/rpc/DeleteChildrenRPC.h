#pragma once
// Remote call of OqaBase::deleteChildren: deletes the target's children on every peer.
#include "engine/core/rpc/RPC.h"

class DeleteChildrenRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    DeleteChildrenRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    explicit DeleteChildrenRPC(OqaBase* target);

    void execute() override;
};
