/*
 * Wraps the address of a field in a property object and appends it to a container. The overload
 * picked by the field's C++ type fixes the wire form, so changing a field's type can change the
 * packet layout. The properties hold no copy, so a field must outlive any use of its property.
 */
#include "engine/core/property/PropertyHelpers.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyUString.h"

void addPropertyTo(bool* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyBool(name, 0, field));
}

void addPropertyTo(int32_t* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyInt(name, 0, field));
}

// The value is handled as signed throughout: a field holding 4294967295 shows as -1, with its bits
// unchanged.
void addPropertyTo(uint32_t* field, PropertyContainer* container, const std::wstring& name) {
    // A signed and an unsigned int may view each other's storage.
    container->appendChild(new PropertyInt(name, 0, reinterpret_cast<int32_t*>(field)));
}

void addPropertyTo(DWORDValue* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyDWORD(name, 0, &field->value));
}

void addPropertyTo(FullFloat* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyFloat(name, 0, &field->value));
}

void addPropertyTo(std::wstring* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyUString(name, 0, field));
}

// A half float has fewer bits than a float, so the receiver may hold a rounded value; a field
// declared as FullFloat keeps them all.
void addPropertyTo(float* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyFloat(name, Property::PROPERTY_HALF_FLOAT, field));
}

void addPropertyTo(double* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyDouble(name, Property::PROPERTY_HALF_FLOAT, field));
}

void addPointerPropertyTo(OqaBase** field, RuntimeClass* pointerClass, PropertyContainer* container,
                          const std::wstring& name) {
    container->appendChild(new PropertyPointer(name, 0, field, pointerClass));
}

// The outer container gains a single child, a nested container with x before y. A z component has
// to be described separately if it is to travel.
void addVector2PropertyTo(float* x, float* y, PropertyContainer* container, const std::wstring& name) {
    PropertyContainer* vector = new PropertyContainer(name, 0);
    vector->appendChild(new PropertyFloat(L"x", Property::PROPERTY_HALF_FLOAT, x));
    vector->appendChild(new PropertyFloat(L"y", Property::PROPERTY_HALF_FLOAT, y));
    container->appendChild(vector);
}
