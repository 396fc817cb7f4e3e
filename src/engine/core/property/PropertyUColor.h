#pragma once
// A view on an owner's packed colour (bytes red, green, blue, alpha in memory),
// shown as AARRGGBB.
#include "engine/core/property/Property.h"

class PropertyUColor : public Property {
    OQA_DECLARE_CLASS();

public:
    uint32_t* pData;

    PropertyUColor(const std::wstring& name, int32_t flags, uint32_t* pData);

    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override;
    // Hexadecimal AARRGGBB.
    void setValueString(const std::wstring& text) override;
};
