#pragma once
// A view on an owner's 32-bit unsigned value, shown as 8 hexadecimal digits.
#include "engine/core/property/Property.h"

class PropertyDWORD : public Property {
    OQA_DECLARE_CLASS();

public:
    uint32_t* pData;

    PropertyDWORD(const std::wstring& name, int32_t flags, uint32_t* pData);

    // The 4 raw bytes.
    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override;
    // Hexadecimal.
    void setValueString(const std::wstring& text) override;
};
