#pragma once
// A view on an owner's bool. Its value text is one glyph of the editor's font
// (U+000E ticked, U+000D not); text never changes it.
#include "engine/core/property/Property.h"

class PropertyBool : public Property {
    OQA_DECLARE_CLASS();

public:
    bool* pData;

    PropertyBool(const std::wstring& name, int32_t flags, bool* pData);

    void netSerializeProperty(Packet& packet) override;
    std::wstring getValueString() override;
    // "name:true" or "name:false".
    std::wstring toString() override;
};
