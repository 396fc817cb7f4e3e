#pragma once
// Remote call of NetRootObject::seedRandom: seeds the current role's shared generator on every
// peer.
#include <cstdint>

#include "engine/core/rpc/RPC.h"

class RandomSeedRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    uint32_t seed = 0;

    RandomSeedRPC() : RPC(RUNS_ON_SERVER | RUNS_ON_CLIENTS) {}
    RandomSeedRPC(OqaBase* target, uint32_t seed);

    void addArgumentsTo(PropertyContainer* container) override;
    void execute() override;
    // The root object.
    RuntimeClass* getTargetClass() const override;
};
