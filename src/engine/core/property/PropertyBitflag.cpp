/*
 * Registers the bit-set property and keeps its name table by pointer, so the table must outlive
 * it.
 */
#include "engine/core/property/PropertyBitflag.h"

OQA_IMPLEMENT_CLASS_ID(PropertyBitflag, 0xf1411abe, OQA_PARENT(PropertyInt), OQA_NO_FACTORY)

PropertyBitflag::PropertyBitflag(const std::wstring& name, int32_t flags, int32_t* pData,
                                 const wchar_t* const* bitNames)
    : PropertyInt(name, flags, pData), bitNames(bitNames) {}
