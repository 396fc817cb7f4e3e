#pragma once
// A PropertyPointer on the target of one of the owner's ObjectReferences:
// setting the pointer re-targets the reference, so that it stays registered
// with its target. PropertyReference<T> below is the typed view.
#include "engine/core/object/ObjectReference.h"
#include "engine/core/property/PropertyPointer.h"

class PropertyReferenceBase : public PropertyPointer {
    OQA_DECLARE_CLASS();

public:
    // The owner's reference; not owned.
    ObjectReference* reference;

    PropertyReferenceBase(const std::wstring& name, int32_t flags, ObjectReference* reference,
                          RuntimeClass* pointerClass);

    // ObjectReference::setTarget, which stores the pointer.
    void setPointer(OqaBase* pointer) override;
};

// The view on an ObjectRef<T>: the pointed object must be a T.
template <class T>
class PropertyReference : public PropertyReferenceBase {
public:
    PropertyReference(const std::wstring& name, int32_t flags, ObjectRef<T>* reference)
        : PropertyReferenceBase(name, flags, reference, &T::classRecord) {}
};
