/*
 * Builds a sized, styled box and turns EVENT_CLICK into EVENT_GUI_CLICKED with the button itself
 * as target; GUIitem handles the rest.
 */
#include "menu/GUIitemButton.h"

#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"

GUIitemButton::GUIitemButton(GUItheme* theme, int style, int width, int height) : GUIitem(theme, style) {
    setSize(width, height);
}

bool GUIitemButton::handleEvent(Event* event) {
    if (event->type != EVENT_CLICK) return GUIitem::handleEvent(event);
    sendEvent(OQA->pPointerEventManager, EVENT_GUI_CLICKED, this, nullptr);
    return true;
}
