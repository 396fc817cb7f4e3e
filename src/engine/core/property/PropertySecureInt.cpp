/*
 * Edits a 32-bit integer in place and ignores the flags when serializing, unlike PropertyInt,
 * which honours PROPERTY_UNSIGNED. Text is signed decimal; when no number can be read, the field
 * keeps its value.
 */
#include "engine/core/property/PropertySecureInt.h"

#include <cwchar>

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertySecureInt, 0x57fc9bf7, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertySecureInt::PropertySecureInt(const std::wstring& name, int32_t flags, int32_t* pData)
    : Property(name, flags), pData(pData) {}

void PropertySecureInt::netSerializeProperty(Packet& packet) {
    packet.doInt(pData);
}

std::wstring PropertySecureInt::getValueString() { return formatString(L"%d", *pData); }

void PropertySecureInt::setValueString(const std::wstring& text) {
    int value;
    if (swscanf(text.c_str(), L"%d", &value) == 1) *pData = value;
}
