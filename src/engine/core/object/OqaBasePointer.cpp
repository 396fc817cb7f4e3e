#include "engine/core/object/OqaBasePointer.h"

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyPointer.h"

OQA_IMPLEMENT_CLASS(OqaBasePointer, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(OqaBasePointer))

void OqaBasePointer::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doPointer2(&pObject);
}

void OqaBasePointer::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pObject", 0, &pObject, &OqaBase::classRecord));
}
