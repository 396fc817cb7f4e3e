/*
 * Registers the class with a link factory and adds its object pointer to a property container,
 * after the base class's properties.
 */
#include "engine/core/OqaBasePointer.h"

#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"

OQA_IMPLEMENT_CLASS(OqaBasePointer, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(OqaBasePointer))

void OqaBasePointer::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pObject", 0, &pObject, &OqaBase::classRecord));
}
