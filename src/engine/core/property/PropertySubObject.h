#pragma once
// An engine object held inside its owner (a member, not a child), serialised
// through its own netSerialize.
#include "engine/core/property/Property.h"

class PropertySubObject : public Property {
    OQA_DECLARE_CLASS();

public:
    // Part of the owner; not owned here.
    OqaBase* subObject;

    PropertySubObject(const std::wstring& name, int32_t flags, OqaBase* subObject);

    // The sub-object's own netSerialize.
    void netSerializeProperty(Packet& packet) override;
    // "sub(address)".
    std::wstring getValueString() override;
};
