#pragma once
// A container holding one remote-call record whose target is the owner; its
// children are the record's argument properties. The level editor runs the
// call when the property is activated; a class's constructor property
// (PROPERTY_CONSTRUCTOR) is of this kind. PropertyRPC<R> below holds the record.
#include "engine/core/property/PropertyContainer.h"

class RPC;

class PropertyRPCBase : public PropertyContainer {
    OQA_DECLARE_CLASS();

public:
    PropertyRPCBase(const std::wstring& name, int32_t flags);

    // The record.
    virtual RPC* getRPC() = 0;
    // Runs the call: through RPC::executeLocally with a network role current,
    // through RPC::execute without one.
    void activate();
};

// Holds a record of class R, built with its own flags, the owner as target.
template <class R>
class PropertyRPC : public PropertyRPCBase {
public:
    R record;

    PropertyRPC(const std::wstring& name, int32_t flags, OqaBase* owner) : PropertyRPCBase(name, flags) {
        record.target = owner;
        record.addArgumentsTo(this);
    }

    RPC* getRPC() override { return &record; }
};
