/*
 * Serialises a bool through the owner's pointer and renders it as a glyph for the value or a word
 * in the full text.
 */
#include "engine/core/property/PropertyBool.h"

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyBool, 0xfb0e6391, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyBool::PropertyBool(const std::wstring& name, int32_t flags, bool* pData) : Property(name, flags), pData(pData) {}

void PropertyBool::netSerializeProperty(Packet& packet) {
    packet.doBool(pData);
}

std::wstring PropertyBool::getValueString() { return std::wstring(1, *pData ? L'\x0e' : L'\x0d'); }

// Replaces the inherited version, which would print the glyph.
std::wstring PropertyBool::toString() {
    return formatString(L"%s:%s", name.c_str(), *pData ? L"true" : L"false");
}
