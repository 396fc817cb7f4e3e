/*
 * Carries an enumeration as an integer, reaching the field through the typed subclass's getValue
 * and setValue. Values from packets or text must pass the range test before they are stored.
 */
#include "engine/core/property/PropertyEnumBase.h"

#include <cwchar>

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyEnumBase, 0x61c9ef15, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyEnumBase::PropertyEnumBase(const std::wstring& name, int32_t flags, int32_t valueCount,
                                   const wchar_t* const* valueNames)
    : Property(name, flags), valueCount(valueCount), valueNames(valueNames) {}

void PropertyEnumBase::netSerializeProperty(Packet& packet) {
    int32_t value = getValue();
    packet.doInt(&value);
    // When writing there is nothing to store, and after a failed read the value means nothing.
    if (packet.bWriting || packet.hasError()) return;
    if (!isInRange(value)) {
        packet.setError(L"enumeration value out of range");
        return;
    }
    setValue(value);
}

std::wstring PropertyEnumBase::getValueString() {
    const int32_t value = getValue();
    if (valueNames && isInRange(value)) return valueNames[value];
    return formatString(L"%d", value);
}

void PropertyEnumBase::setValueString(const std::wstring& text) {
    int value;
    // Names are not looked up here. With valueCount 3, "2" is stored and "3" is ignored.
    if (swscanf(text.c_str(), L"%d", &value) == 1 && isInRange(value)) setValue(value);
}
