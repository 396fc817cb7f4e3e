/*
 * Reads and writes an owner's double through a pointer, at reduced precision in packets. The
 * half-float flag is not sent, so both ends must set it alike.
 */
#include "engine/core/property/PropertyDouble.h"

#include <cwchar>

#include "engine/core/io/Packet.h"

OQA_IMPLEMENT_CLASS_ID(PropertyDouble, 0xfce30b20, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyDouble::PropertyDouble(const std::wstring& name, int32_t flags, double* pData)
    : Property(name, flags), pData(pData) {}

void PropertyDouble::netSerializeProperty(Packet& packet) {
    if (flags & PROPERTY_HALF_FLOAT)
        packet.doHalfDouble(pData);
    else
        packet.doDoubleAsFloat(pData);
}

std::wstring PropertyDouble::getValueString() { return formatDecimal(*pData); }

void PropertyDouble::setValueString(const std::wstring& text) {
    double value;
    // Parsed into a local first, so text that is no number leaves the field alone.
    if (swscanf(text.c_str(), L"%lf", &value) == 1) *pData = value;
}
