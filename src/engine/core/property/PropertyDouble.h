#pragma once
// A view on an owner's double; on the wire a half float with
// PROPERTY_HALF_FLOAT, a 4-byte float otherwise.
#include "engine/core/property/Property.h"

class PropertyDouble : public Property {
    OQA_DECLARE_CLASS();

public:
    double* pData;

    PropertyDouble(const std::wstring& name, int32_t flags, double* pData);

    void netSerializeProperty(Packet& packet) override;
    // Nine decimals, trailing zeros dropped: 100 shows as 100.0.
    std::wstring getValueString() override;
    void setValueString(const std::wstring& text) override;
};
