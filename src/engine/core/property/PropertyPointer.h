#pragma once
// A view on an owner's pointer to an object or a resource, with the class the
// pointed object must have.
#include "engine/core/property/Property.h"

class PropertyPointer : public Property {
    OQA_DECLARE_CLASS();

public:
    // The owner's pointer field; not owned.
    OqaBase** pData;
    // The class the pointed object must have; NULL: any.
    RuntimeClass* pointerClass;

    PropertyPointer(const std::wstring& name, int32_t flags, OqaBase** pData, RuntimeClass* pointerClass);

    // PROPERTY_RAW_POINTER: Packet::doPointer; PROPERTY_RESOURCE: by resource
    // name; otherwise by object UID. setPointer runs afterwards either way.
    void netSerializeProperty(Packet& packet) override;
    // The resource name, else the address, else "NULL".
    std::wstring getValueString() override;
    // A resource name, "0" for NULL, or the address of an object that exists
    // and has the required class; any other text changes nothing.
    void setValueString(const std::wstring& text) override;
    // "name:ClassNameUID", or "name:NULL".
    std::wstring toString() override;
    // Stores the pointer into the owner's field.
    virtual void setPointer(OqaBase* pointer);

private:
    // Whether the pointer may go into the field: NULL, or of the required class.
    bool accepts(OqaBase* object) const;
    // The live object or registered resource at that address, or NULL.
    static OqaBase* findByAddress(unsigned long address);
};
