#pragma once
// A value typed in: the row's focus opens an edit box below the name; its
// commit sets the property from the text. An empty commit keeps the value,
// the box's delete mark sets it from the empty text.
#include "game/editor/PropertyWidget.h"

class GUIitemEditBox;

class PropertyWidgetText : public PropertyWidget {
public:
    static constexpr int BOX_WIDTH = 100;
    // Longest string a level file reads back, in UTF-8 bytes.
    static constexpr size_t MAX_STRING_BYTES = 1023;

    // A child; hidden while not editing.
    GUIitemEditBox* editBox = nullptr;
    bool editing = false;

    explicit PropertyWidgetText(Property* shown);
    ~PropertyWidgetText() override = default;

    // The focus opens the box.
    bool handleEvent(Event* event) override;
    // The box's commit closes it; the event goes on.
    bool handleBubbledEvent(Event* event) override;
    // The row, the box centred below the name.
    void layout(Vector& cursor, int width) override;

    // Opens the box, empty, with the focus; the row doubles.
    virtual void beginEdit();
    // Closes the box and sets the property from its text.
    virtual void endEdit();

    // The longest start of the text whose UTF-8 form has at most that many
    // bytes; no character is split.
    static std::wstring cutToUtf8Bytes(const std::wstring& text, size_t maxBytes);
};
