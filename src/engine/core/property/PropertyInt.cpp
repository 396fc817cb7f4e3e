/*
 * Edits a 32-bit integer in place through pData. PROPERTY_UNSIGNED changes only the wire form:
 * text is still printed and parsed as signed, so a field with all bits set shows as -1.
 */
#include "engine/core/property/PropertyInt.h"

#include <cwchar>

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyInt, 0xc98c3030, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyInt::PropertyInt(const std::wstring& name, int32_t flags, int32_t* pData) : Property(name, flags), pData(pData) {}

void PropertyInt::netSerializeProperty(Packet& packet) {
    if (flags & PROPERTY_UNSIGNED)
        packet.doUInt(pData);
    else
        packet.doInt(pData);
}

std::wstring PropertyInt::getValueString() { return formatString(L"%d", *pData); }

void PropertyInt::setValueString(const std::wstring& text) {
    int value;
    if (swscanf(text.c_str(), L"%d", &value) == 1) *pData = value;
}
