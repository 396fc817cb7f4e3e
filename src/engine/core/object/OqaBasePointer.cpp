/*
 * Adds one reference, pObject, to what OqaBase replicates and publishes, with the base version run
 * first in both overrides.
 */
#include "engine/core/object/OqaBasePointer.h"

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"

OQA_IMPLEMENT_CLASS(OqaBasePointer, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(OqaBasePointer))

void OqaBasePointer::netSerializeState(Packet& packet) {
    // Writing and reading share this order, so pObject must stay after the child list.
    OqaBase::netSerializeState(packet);
    pObject.serialize(packet);
}

void OqaBasePointer::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyReference<OqaBase>(L"pObject", 0, &pObject));
}
