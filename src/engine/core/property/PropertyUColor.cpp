/*
 * Edits a packed colour in place, converting between its byte order in memory and the order of its
 * text. Working on single bytes keeps the conversion independent of the machine's byte order.
 */
#include "engine/core/property/PropertyUColor.h"

#include <cwchar>

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyUColor, 0x216b6859, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyUColor::PropertyUColor(const std::wstring& name, int32_t flags, uint32_t* pData)
    : Property(name, flags), pData(pData) {}

void PropertyUColor::netSerializeProperty(Packet& packet) {
    packet.doColor(pData);
}

std::wstring PropertyUColor::getValueString() {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pData);
    // Bytes 11 22 33 44 in memory give 44112233: alpha moves from last to first.
    unsigned argb = (unsigned(bytes[3]) << 24) | (unsigned(bytes[0]) << 16) | (unsigned(bytes[1]) << 8) | bytes[2];
    return formatString(L"%08x", argb);
}

void PropertyUColor::setValueString(const std::wstring& text) {
    unsigned argb;
    if (swscanf(text.c_str(), L"%x", &argb) != 1) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pData);
    // Short text leaves the high bits zero, so ff0000 sets full red with alpha 0.
    bytes[0] = static_cast<uint8_t>(argb >> 16);
    bytes[1] = static_cast<uint8_t>(argb >> 8);
    bytes[2] = static_cast<uint8_t>(argb);
    bytes[3] = static_cast<uint8_t>(argb >> 24);
}
