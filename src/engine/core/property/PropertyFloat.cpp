/*
 * Edits another object's float in place through pData, from packets or text. The flags fixed at
 * construction pick the wire form, so writer and reader must agree on them.
 */
#include "engine/core/property/PropertyFloat.h"

#include <cwchar>

#include "engine/core/io/Packet.h"

OQA_IMPLEMENT_CLASS_ID(PropertyFloat, 0x5d21919b, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyFloat::PropertyFloat(const std::wstring& name, int32_t flags, float* pData)
    : Property(name, flags), pData(pData) {}

void PropertyFloat::netSerializeProperty(Packet& packet) {
    if (flags & PROPERTY_HALF_FLOAT)
        packet.doHalf(pData);
    else
        packet.doFloat(pData);
}

std::wstring PropertyFloat::getValueString() { return formatDecimal(*pData); }

void PropertyFloat::setValueString(const std::wstring& text) {
    float value;
    // Text without a leading number leaves the field as it was.
    if (swscanf(text.c_str(), L"%f", &value) == 1) *pData = value;
}
