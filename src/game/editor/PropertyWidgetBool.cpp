/*
 * Flips the property's bool on a click and reports the edit.
 */
#include "game/editor/PropertyWidgetBool.h"

#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"

bool PropertyWidgetBool::handleEvent(Event* event) {
    if (event->type == EVENT_CLICK) {
        if (!isReadOnly()) {
            bool* value = static_cast<PropertyBool*>(property)->pData;
            *value = !*value;
            sendEdited();
        }
        // A read-only row consumes the click too, but changes nothing.
        return true;
    }
    return PropertyWidget::handleEvent(event);
}
