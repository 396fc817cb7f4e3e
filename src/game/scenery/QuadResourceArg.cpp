/*
 * Carries a picture through a remote call as a resource name, with one function for both
 * directions: the writer looks up the quad's name, and the reader looks up the quad by that name.
 */
#include "game/scenery/QuadResourceArg.h"

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/gfx/Quad.h"

void QuadResourceArg::netSerialize(Packet& packet) {
    std::wstring name;
    if (packet.bWriting) {
        // A null quad goes out as an empty name, which the reader takes as no picture without
        // logging.
        if (quad && OQA->pResourceManager) name = OQA->pResourceManager->getName(quad);
        packet.doUString(&name, 256);
        return;
    }
    // Cleared first, so a failed read or an empty name cannot leave an earlier picture in place.
    quad = nullptr;
    packet.doUString(&name, 256);
    if (packet.hasError() || name.empty()) return;
    OqaBase* found = OQA->pResourceManager ? OQA->pResourceManager->find(name, false) : nullptr;
    quad = dynamic_cast<Quad*>(found);
    if (!quad) OQA_LOG(L"Scenery picture '%s' is not a registered picture; the call is ignored.", name.c_str());
}

void addPropertyTo(QuadResourceArg* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyPointer(name, Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&field->quad), &Quad::classRecord));
}
