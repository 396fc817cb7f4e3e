/*
 * Edits a bit set through one item per named bit, where an item's index is also its bit number. A
 * click flips the bit, redraws that item's mark and reports the edit.
 */
#include "game/editor/PropertyWidgetBitflag.h"

#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBitflag.h"
#include "menu/GUIitemButton.h"

PropertyWidgetBitflag::PropertyWidgetBitflag(Property* shown) : PropertyWidgetEnum(shown) {
    labelPrefix = std::wstring(1, ICON_FLAGS);
    auto* bits = dynamic_cast<PropertyBitflag*>(shown);
    // The name list ends at a null entry. Stopping at 31 items keeps 1 << i below the sign bit of
    // an int.
    for (int i = 0; bits && bits->bitNames && bits->bitNames[i] && i < 31; ++i) addItem(captionOf(i));
}

std::wstring PropertyWidgetBitflag::captionOf(int index) const {
    auto* bits = static_cast<PropertyBitflag*>(property);
    return std::wstring(1, bits->isSet(1 << index) ? MARK_SET : MARK_CLEAR) + bits->bitNames[index];
}

bool PropertyWidgetBitflag::handleBubbledEvent(Event* event) {
    if (event->type == EVENT_GUI_CLICKED) {
        const int index = itemIndexOf(event->sender);
        if (index >= 0) {
            auto* bits = static_cast<PropertyBitflag*>(property);
            // Item 3 stands for mask 8.
            const int32_t mask = 1 << index;
            if (bits->isSet(mask))
                bits->clear(mask);
            else
                bits->set(mask);
            items[static_cast<size_t>(index)]->caption = captionOf(index);
            sendEdited();
            return true;
        }
    }
    // Calls PropertyWidget by name, so any handling in PropertyWidgetEnum is passed over.
    return PropertyWidget::handleBubbledEvent(event);
}
