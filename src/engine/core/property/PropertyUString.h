#pragma once
// A view on an owner's wide string; the text is the string itself.
#include "engine/core/property/Property.h"

class PropertyUString : public Property {
    OQA_DECLARE_CLASS();

public:
    std::wstring* pData;

    PropertyUString(const std::wstring& name, int32_t flags, std::wstring* pData);

    // No length limit of its own; the packet's apply.
    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override { return *pData; }
    void setValueString(const std::wstring& text) override { *pData = text; }
};
