#pragma once
// Remote call of NetRootObject::netDelete: the object leaves the role and is destroyed on every
// peer; nothing for NULL.
#include "engine/core/rpc/RPC.h"

class NetDeleteRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    OqaBase* object = nullptr;

    NetDeleteRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    NetDeleteRPC(OqaBase* target, OqaBase* object);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
    // The root object.
    RuntimeClass* getTargetClass() const override;
};
