#include "engine/core/property/PropertySubObject.h"

#include <cstdint>

#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertySubObject, 0x755d50e6, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertySubObject::PropertySubObject(const std::wstring& name, int32_t flags, OqaBase* subObject)
    : Property(name, flags), subObject(subObject) {}

void PropertySubObject::netSerializeProperty(Packet& packet) {
    // Writer and reader both view a member of the owner; a NULL one carries nothing.
    if (subObject) subObject->netSerialize(packet);
}

std::wstring PropertySubObject::getValueString() {
    return formatString(L"sub(%08lx)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(subObject)));
}
