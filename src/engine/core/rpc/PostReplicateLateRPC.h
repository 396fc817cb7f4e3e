#pragma once
// Remote call of OqaBase::netPostReplicateLateAll: the target's netPostReplicateLate on every
// peer.
#include "engine/core/rpc/RPC.h"

class PostReplicateLateRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    PostReplicateLateRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    explicit PostReplicateLateRPC(OqaBase* target);

    void execute() override;
};
