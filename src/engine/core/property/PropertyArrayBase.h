#pragma once
// A view on an owner's array and its element count. The count is published
// and serialised by a separate property placed before the array; the array
// travels as raw bytes. PropertyArray<T> below is the typed view.
#include <cstdint>
#include <type_traits>

#include "engine/core/ErrorManager.h"
#include "engine/core/property/Property.h"

class PropertyArrayBase : public Property {
    OQA_DECLARE_CLASS();

public:
    // The owner's element count; not owned.
    int32_t* pCount;
    int32_t elementSize;

    PropertyArrayBase(const std::wstring& name, int32_t flags, int32_t* pCount, int32_t elementSize);

    // Writing: count × elementSize raw bytes. Reading: the owner's array must
    // be NULL; a new array of count elements is read raw. A count that is
    // negative or longer than the bytes left marks the packet malformed and
    // leaves an empty array.
    void netSerializeProperty(Packet& packet) override;
    // "array[count]".
    std::wstring getValueString() override;

protected:
    // The owner's elements (NULL for none).
    virtual void* getElements() const = 0;
    // A new array of count elements in the owner's field, which must be NULL.
    virtual void* allocateElements(int32_t count) = 0;
};

// Elements of a plain type (4-byte values, 12-byte vectors ...). The owner
// frees the array with delete[].
template <class T>
class PropertyArray : public PropertyArrayBase {
    static_assert(std::is_trivially_copyable_v<T>, "array elements travel as raw bytes");

public:
    // The owner's array pointer; not owned.
    T** pData;

    PropertyArray(const std::wstring& name, int32_t flags, T** pData, int32_t* pCount)
        : PropertyArrayBase(name, flags, pCount, static_cast<int32_t>(sizeof(T))), pData(pData) {}

protected:
    void* getElements() const override { return *pData; }
    void* allocateElements(int32_t count) override {
        OQA_ASSERT(*pData==NULL);
        *pData = new T[static_cast<size_t>(count)]();
        return *pData;
    }
};
