#pragma once
// A view on an owner's float; half float on the wire with PROPERTY_HALF_FLOAT.
#include "engine/core/property/Property.h"

class PropertyFloat : public Property {
    OQA_DECLARE_CLASS();

public:
    float* pData;

    PropertyFloat(const std::wstring& name, int32_t flags, float* pData);

    void netSerializeProperty(Packet& packet) override;
    // Nine decimals, trailing zeros dropped: 2 shows as 2.0.
    std::wstring getValueString() override;
    void setValueString(const std::wstring& text) override;
};
