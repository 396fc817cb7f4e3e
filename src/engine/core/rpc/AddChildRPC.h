#pragma once
// Remote call of OqaBase::addChild: the object becomes the target's last child on every peer.
#include "engine/core/rpc/RPC.h"

class AddChildRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    OqaBase* object = nullptr;

    AddChildRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    AddChildRPC(OqaBase* target, OqaBase* object);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
};
