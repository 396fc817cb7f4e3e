/*
 * Publishes an owner's 32-bit value as raw bytes in packets and as hexadecimal text for display
 * and editing.
 */
#include "engine/core/property/PropertyDWORD.h"

#include <cwchar>

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyDWORD, 0x5cf15265, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyDWORD::PropertyDWORD(const std::wstring& name, int32_t flags, uint32_t* pData)
    : Property(name, flags), pData(pData) {}

void PropertyDWORD::netSerializeProperty(Packet& packet) {
    packet.doBytes(pData, sizeof(uint32_t));
}

std::wstring PropertyDWORD::getValueString() { return formatString(L"%08x", static_cast<unsigned>(*pData)); }

void PropertyDWORD::setValueString(const std::wstring& text) {
    unsigned value;
    // Parsing stops at the first other character: "ffz" stores 255, while "z" leaves the field
    // unchanged.
    if (swscanf(text.c_str(), L"%x", &value) == 1) *pData = value;
}
