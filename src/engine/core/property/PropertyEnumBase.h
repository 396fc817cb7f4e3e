#pragma once
// A view on an owner's enumeration value: a number from 0 to valueCount-1,
// optionally with a name per value. PropertyEnum<E> below is the typed view.
#include <cstdint>

#include "engine/core/property/Property.h"

class PropertyEnumBase : public Property {
    OQA_DECLARE_CLASS();

public:
    int32_t valueCount;
    // One name per value, or NULL.
    const wchar_t* const* valueNames;

    PropertyEnumBase(const std::wstring& name, int32_t flags, int32_t valueCount, const wchar_t* const* valueNames);

    // A signed integer. A value read outside the range marks the packet
    // malformed and leaves the field alone.
    void netSerializeProperty(Packet& packet) override;
    // The value's name when there are names, else the number.
    std::wstring getValueString() override;
    // A number in the range; anything else changes nothing.
    void setValueString(const std::wstring& text) override;

    bool isInRange(int32_t value) const { return value >= 0 && value < valueCount; }

protected:
    virtual int32_t getValue() const = 0;
    virtual void setValue(int32_t value) = 0;
};

// The view on a field of an enumeration (or integer) type.
template <class E>
class PropertyEnum : public PropertyEnumBase {
public:
    // The owner's field; not owned.
    E* pData;

    PropertyEnum(const std::wstring& name, int32_t flags, E* pData, int32_t valueCount,
                 const wchar_t* const* valueNames = nullptr)
        : PropertyEnumBase(name, flags, valueCount, valueNames), pData(pData) {}

protected:
    int32_t getValue() const override { return static_cast<int32_t>(*pData); }
    void setValue(int32_t value) override { *pData = static_cast<E>(value); }
};
