/*
 * Toggles the fold state on a click and applies it in layout, which switches the child rows on or
 * off and stacks the active ones.
 */
#include "game/editor/PropertyWidgetContainer.h"

#include "engine/core/object/Event.h"

PropertyWidgetContainer::PropertyWidgetContainer(Property* shown) : PropertyWidget(shown) {
    labelPrefix = std::wstring(1, ICON_CONTAINER);
    color = 0xFFC0FFFFu;
}

bool PropertyWidgetContainer::handleEvent(Event* event) {
    if (event->type == EVENT_CLICK) {
        expanded = !expanded;
        sendEdited();
        return true;
    }
    return PropertyWidget::handleEvent(event);
}

void PropertyWidgetContainer::layout(Vector& cursor, int width) {
    PropertyWidget::layout(cursor, width);
    for (BasicLink* link = firstChild; link; link = link->next)
        if (dynamic_cast<PropertyWidget*>(link)) link->bInactive = !expanded;
    if (!expanded) return;
    Vector local(5.0f, -static_cast<float>(rowHeight) / 2.0f, 0.0f);
    const float start = local.y;
    for (BasicLink* link = firstChild; link; link = link->next)
        if (auto* row = dynamic_cast<PropertyWidget*>(link); row && !row->bInactive) row->layout(local, width - 10);
    updateVisuals();
    // The children moved local down from start, and the cursor follows by the same amount. With a
    // row of 20, start is -10; if they end at -50, the cursor drops by 40.
    cursor.y -= start - local.y;
}
