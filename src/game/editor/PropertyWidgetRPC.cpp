/*
 * Runs the property's call on Ctrl+X and leaves other events to the container.
 */
#include "game/editor/PropertyWidgetRPC.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyRPCBase.h"

PropertyWidgetRPC::PropertyWidgetRPC(Property* shown) : PropertyWidgetContainer(shown) {
    labelPrefix = std::wstring(1, ICON_CONTAINER) + ICON_CALL;
    color = 0xFFFFC0C0u;
}

bool PropertyWidgetRPC::handleEvent(Event* event) {
    if (event->type == EVENT_KEY && ctrlKeyDown(DIK_X)) {
        if (auto* call = dynamic_cast<PropertyRPCBase*>(property)) call->activate();
        // An ordinary call ends the key here; the constructor flag gives false, after activate has
        // already run.
        return (property->flags & Property::PROPERTY_CONSTRUCTOR) == 0;
    }
    return PropertyWidgetContainer::handleEvent(event);
}
