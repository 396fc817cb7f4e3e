#pragma once
// Remote call of OqaBase::netPostReplicateAll: the target's netPostReplicate on every peer.
#include "engine/core/rpc/RPC.h"

class PostReplicateRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    PostReplicateRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    explicit PostReplicateRPC(OqaBase* target);

    void execute() override;
};
