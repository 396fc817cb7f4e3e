#pragma once
// A view on an owner's 32-bit signed integer.
#include "engine/core/property/Property.h"

class PropertyInt : public Property {
    OQA_DECLARE_CLASS();

public:
    // The owner's field; not owned.
    int32_t* pData;

    PropertyInt(const std::wstring& name, int32_t flags, int32_t* pData);

    // Unsigned variable-length with PROPERTY_UNSIGNED, signed otherwise.
    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override;
    // Text that does not start with a number leaves the field alone.
    void setValueString(const std::wstring& text) override;
};
