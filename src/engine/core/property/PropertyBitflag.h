#pragma once
// An integer used as a set of bits, with one name per bit for the editor.
#include "engine/core/property/PropertyInt.h"

class PropertyBitflag : public PropertyInt {
    OQA_DECLARE_CLASS();

public:
    // NULL-terminated; the first name is bit value 1, then 2, 4 and so on.
    const wchar_t* const* bitNames;

    PropertyBitflag(const std::wstring& name, int32_t flags, int32_t* pData, const wchar_t* const* bitNames);

    // Whether the field shares a bit with the mask.
    bool isSet(int32_t mask) const { return (*pData & mask) != 0; }
    void set(int32_t mask) { *pData |= mask; }
    void clear(int32_t mask) { *pData &= ~mask; }
};
