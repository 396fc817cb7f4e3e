/*
 * Hands the owner's string itself to the packet, so serialization works on it in place and no copy
 * is kept here.
 */
#include "engine/core/property/PropertyUString.h"

#include "engine/core/io/Packet.h"

OQA_IMPLEMENT_CLASS_ID(PropertyUString, 0x7488a8b1, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyUString::PropertyUString(const std::wstring& name, int32_t flags, std::wstring* pData)
    : Property(name, flags), pData(pData) {}

void PropertyUString::netSerializeProperty(Packet& packet) {
    packet.doUString(pData, -1);
}
