#pragma once
// A second plain integer kind: always a signed variable-length integer.
#include "engine/core/property/Property.h"

class PropertySecureInt : public Property {
    OQA_DECLARE_CLASS();

public:
    int32_t* pData;

    PropertySecureInt(const std::wstring& name, int32_t flags, int32_t* pData);

    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override;
    void setValueString(const std::wstring& text) override;
};
