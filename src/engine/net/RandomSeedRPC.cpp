/*
 * Carries one seed to the root object: it travels as the call's single argument, and execution
 * passes it to the target's local_seedRandom.
 */
#include "engine/net/RandomSeedRPC.h"

#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/net/NetRootObject.h"

OQA_IMPLEMENT_HASHED_CLASS(RandomSeedRPC, 0xcfad751b, OQA_PARENT(RPC), OQA_RPC_FACTORY(RandomSeedRPC))

RandomSeedRPC::RandomSeedRPC(OqaBase* target_, uint32_t seed_) : RandomSeedRPC() {
    target = target_;
    seed = seed_;
}

void RandomSeedRPC::addArgumentsTo(PropertyContainer* container) {
    addPropertyTo(&seed, container, L"");
}

// The cast is unchecked, so the target must be a NetRootObject, the class getTargetClass names.
void RandomSeedRPC::execute() { static_cast<NetRootObject*>(target)->local_seedRandom(seed); }

RuntimeClass* RandomSeedRPC::getTargetClass() const { return &NetRootObject::classRecord; }
