/*
 * Builds one hidden button per enum value up front and only switches them on and off afterwards.
 * Focus opens the list, a click bubbling up from a button is turned into its index and written to
 * the property, and the list closes again. Opening and closing scale the row height by the same
 * factor, so the number of items must not change in between.
 */
#include "game/editor/PropertyWidgetEnum.h"

#include <string>

#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "menu/GUIitemButton.h"

PropertyWidgetEnum::PropertyWidgetEnum(Property* shown) : PropertyWidget(shown) {
    auto* values = dynamic_cast<PropertyEnumBase*>(shown);
    const int count = values ? values->valueCount : 0;
    // The position in items doubles as the value, so buttons are added in value order. Without
    // names the caption is the number itself; a property that is no enum gets no buttons.
    for (int i = 0; i < count; ++i)
        addItem(values->valueNames ? std::wstring(values->valueNames[i]) : std::to_wstring(i));
}

GUIitemButton* PropertyWidgetEnum::addItem(const std::wstring& caption) {
    auto* item = new GUIitemButton(theme, ROW_STYLE, ITEM_WIDTH, lineHeight());
    item->captionLocation = CAPTION_INSIDE_LEFT;
    item->caption = caption;
    item->bInactive = true;
    addChild(item);
    items.push_back(item);
    return item;
}

int PropertyWidgetEnum::itemIndexOf(const OqaBase* sender) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == sender) return static_cast<int>(i);
    return -1;
}

bool PropertyWidgetEnum::handleEvent(Event* event) {
    if (event->type == EVENT_FOCUS_GAINED) {
        openList();
        return true;
    }
    return PropertyWidget::handleEvent(event);
}

bool PropertyWidgetEnum::handleBubbledEvent(Event* event) {
    if (event->type == EVENT_GUI_CLICKED) {
        const int index = itemIndexOf(event->sender);
        if (index >= 0) {
            // The value is set before the list closes, so the edited event from closeList goes out
            // with the new value in place.
            property->setValueString(std::to_wstring(index));
            closeList();
            return true;
        }
    }
    return PropertyWidget::handleBubbledEvent(event);
}

void PropertyWidgetEnum::openList() {
    // The listOpen check keeps a second focus event from multiplying the height again.
    if (isReadOnly() || listOpen) return;
    listOpen = true;
    for (GUIitemButton* item : items) item->bInactive = false;
    rowHeight *= static_cast<int32_t>(items.size()) + 1;
    sendEdited();
}

void PropertyWidgetEnum::closeList() {
    if (isReadOnly() || !listOpen) return;
    listOpen = false;
    for (GUIitemButton* item : items) item->bInactive = true;
    rowHeight /= static_cast<int32_t>(items.size()) + 1;
    sendEdited();
}

void PropertyWidgetEnum::layout(Vector& cursor, int width) {
    PropertyWidget::layout(cursor, width);
    layoutItems(width);
}

void PropertyWidgetEnum::layoutItems(int width) {
    const float line = static_cast<float>(lineHeight());
    int k = 0;
    for (GUIitemButton* item : items) {
        if (item->bInactive) continue;
        ++k;
        // Places the k-th button k lines below the name, measured from the row's top. With lines
        // of 20 and three items in a row of 80, the centres are at y 10, -10 and -30.
        item->position = Vector(static_cast<float>(width - item->width) / 2.0f,
                                static_cast<float>(rowHeight) / 2.0f - line / 2.0f - static_cast<float>(k) * line, 0.0f);
    }
    updateVisuals();
}
