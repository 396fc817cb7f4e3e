#pragma once
// addPropertyTo (field, container, name): describes one field as a property
// appended as the container's last child. Remote-call records describe their
// arguments this way, with empty names. A field type without a description is
// a fatal error when the description is built.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/ErrorManager.h"
#include "engine/core/object/OqaBase.h"

class PropertyContainer;

// A 32-bit value that travels as its 4 raw bytes (PropertyDWORD). A plain
// unsigned int is an integer argument instead; this is how a record asks
// for the raw form.
struct DWORDValue {
    uint32_t value = 0;

    constexpr DWORDValue() = default;
    constexpr DWORDValue(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
};

// A float that travels as its 4 raw bytes (PropertyFloat, flags 0); a plain
// float argument travels as a half float.
struct FullFloat {
    float value = 0.0f;

    constexpr FullFloat() = default;
    constexpr FullFloat(float v) : value(v) {}
    constexpr operator float() const { return value; }
};

// A wide string of at most MaxLength characters, UTF-8 on the wire
// (PropertyUString).
template <int32_t MaxLength>
struct WideString {
    static_assert(MaxLength > 0, "a string argument states its limit");
    static constexpr int32_t maxLength = MaxLength;
    std::wstring value;

    WideString() = default;
    WideString(std::wstring v) : value(std::move(v)) {}
    WideString(const wchar_t* v) : value(v) {}
    operator const std::wstring&() const { return value; }
};

// PropertyBool, flags 0.
void addPropertyTo(bool* field, PropertyContainer* container, const std::wstring& name);
// PropertyInt, flags 0.
void addPropertyTo(int32_t* field, PropertyContainer* container, const std::wstring& name);
// PropertyInt, flags 0, on the value's bits: a signed variable-length
// integer on the wire, which carries every 32-bit value.
void addPropertyTo(uint32_t* field, PropertyContainer* container, const std::wstring& name);
// PropertyDWORD, flags 0.
void addPropertyTo(DWORDValue* field, PropertyContainer* container, const std::wstring& name);
// PropertyFloat, flags 0: the raw float.
void addPropertyTo(FullFloat* field, PropertyContainer* container, const std::wstring& name);
// PropertyUString, flags 0.
void addPropertyTo(std::wstring* field, PropertyContainer* container, const std::wstring& name);
template <int32_t MaxLength>
void addPropertyTo(WideString<MaxLength>* field, PropertyContainer* container, const std::wstring& name) {
    addPropertyTo(&field->value, container, name);
}
// PropertyFloat, half float on the wire.
void addPropertyTo(float* field, PropertyContainer* container, const std::wstring& name);
// PropertyDouble, half float on the wire.
void addPropertyTo(double* field, PropertyContainer* container, const std::wstring& name);
// PropertyPointer on a field that must point at an object of that class, flags 0.
void addPointerPropertyTo(OqaBase** field, RuntimeClass* pointerClass, PropertyContainer* container,
                          const std::wstring& name);
// A container with that name holding PropertyFloat "x" and "y", each a half
// float on the wire.
void addVector2PropertyTo(float* x, float* y, PropertyContainer* container, const std::wstring& name);

// A three-float vector: only x and y are described.
template <class V>
    requires requires(V& v) {
        { v.x } -> std::same_as<float&>;
        { v.y } -> std::same_as<float&>;
        { v.z } -> std::same_as<float&>;
    }
void addPropertyTo(V* field, PropertyContainer* container, const std::wstring& name) {
    addVector2PropertyTo(&field->x, &field->y, container, name);
}

// Pointers to engine objects are described with the pointed class's record;
// every other type is unsupported.
template <class T>
void addPropertyTo(T* field, PropertyContainer* container, const std::wstring& name) {
    using Pointed = std::remove_pointer_t<T>;
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<OqaBase, Pointed>) {
        // The field holds a Pointed*, which is an OqaBase* at the same address
        // for the engine's single-inheritance object classes.
        addPointerPropertyTo(reinterpret_cast<OqaBase**>(field), &Pointed::classRecord, container, name);
    } else {
        (void)field;
        (void)container;
        (void)name;
        OQA_FATAL(L"Unsupported.");
    }
}
