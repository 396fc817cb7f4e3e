/*
 * Runs a small edit cycle around one edit box that is made once and hidden between edits. Focus on
 * the row starts it, the box's commit event ends it and writes the text to the property. The
 * editing flag pairs the two, so the row height is doubled and halved exactly once per cycle.
 */
#include "game/editor/PropertyWidgetText.h"

#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/Property.h"
#include "engine/core/property/PropertyUString.h"
#include "menu/GUIitemEditBox.h"

PropertyWidgetText::PropertyWidgetText(Property* shown) : PropertyWidget(shown) {
    editBox = new GUIitemEditBox(theme, BOX_WIDTH);
    editBox->bInactive = true;
    addChild(editBox);
}

bool PropertyWidgetText::handleEvent(Event* event) {
    if (event->type == EVENT_FOCUS_GAINED) {
        beginEdit();
        return true;
    }
    return PropertyWidget::handleEvent(event);
}

bool PropertyWidgetText::handleBubbledEvent(Event* event) {
    if (event->type == GUIitem::EVENT_GUI_COMMITTED && event->sender == editBox) endEdit();
    return PropertyWidget::handleBubbledEvent(event);
}

void PropertyWidgetText::layout(Vector& cursor, int width) {
    PropertyWidget::layout(cursor, width);
    // Against the row's right edge, in its lower half.
    editBox->position =
        Vector(static_cast<float>(width - BOX_WIDTH) / 2.0f, -static_cast<float>(lineHeight()) / 2.0f, 0.0f);
    updateVisuals();
}

void PropertyWidgetText::beginEdit() {
    if (isReadOnly() || editing) return;
    editing = true;
    editBox->bInactive = false;
    editBox->text.clear();
    editBox->cursor = 0;
    rowHeight *= 2;
    // The editing flag is already set and the box active by now, so another focus event on the row
    // changes nothing.
    if (OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(editBox);
    sendEdited();
}

void PropertyWidgetText::endEdit() {
    if (isReadOnly() || !editing) return;
    editing = false;
    editBox->bInactive = true;
    // Strings stay short enough for the level file to read them back.
    std::wstring text = editBox->text;
    // The class is compared exactly: only a PropertyUString itself is cut, other properties get
    // the text as typed.
    if (property->getRuntimeClass() == &PropertyUString::classRecord) text = cutToUtf8Bytes(text, MAX_STRING_BYTES);
    if (text == std::wstring(1, GUIitemEditBox::DELETE_MARK))
        property->setValueString(L"");
    else if (!text.empty())
        property->setValueString(text);
    rowHeight /= 2;
    sendEdited();
}

std::wstring PropertyWidgetText::cutToUtf8Bytes(const std::wstring& text, size_t maxBytes) {
    size_t bytes = 0;
    size_t kept = 0;
    for (wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        // Bytes the character takes in UTF-8. For "aé€" these are 1, 2 and 3, so a limit of 5
        // keeps "aé" with 3 bytes.
        const size_t size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes) break;
        bytes += size;
        ++kept;
    }
    return text.substr(0, kept);
}
