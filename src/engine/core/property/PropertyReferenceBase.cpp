/*
 * Gives PropertyPointer the address of the reference's target for reading, while stores go through
 * setTarget; assigning through pData would bypass the reference.
 */
#include "engine/core/property/PropertyReferenceBase.h"

OQA_IMPLEMENT_CLASS_ID(PropertyReferenceBase, 0x01ee39ef, OQA_PARENT(PropertyPointer), OQA_NO_FACTORY)

PropertyReferenceBase::PropertyReferenceBase(const std::wstring& name, int32_t flags, ObjectReference* reference,
                                             RuntimeClass* pointerClass)
    : PropertyPointer(name, flags, &reference->target, pointerClass), reference(reference) {}

void PropertyReferenceBase::setPointer(OqaBase* pointer) { reference->setTarget(pointer); }
