#pragma once
// One row of the editor's inspector: a minimal-theme box that shows a
// property's name and value. This base is the read-only row; the kinds that
// edit derive from it. Rows of nested properties are its children.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "menu/GUIitem.h"

class Context;
class ContextEditor;
class Property;

class PropertyWidget : public GUIitem {
public:
    // Sent from a row after every change; the editor answers by telling the
    // edited object and laying the inspector out again.
    static constexpr int EVENT_VALUE_EDITED = 8;
    // The minimal theme's framed style the rows use.
    static constexpr int ROW_STYLE = 8;
    // Icon characters of the editor font.
    static constexpr wchar_t ICON_CONTAINER = 0x80;
    static constexpr wchar_t ICON_SUB_OBJECT = 0x81;
    static constexpr wchar_t ICON_CALL = 0x82;
    static constexpr wchar_t ICON_FLAGS = 0x83;
    static constexpr wchar_t MARK_SET = 14;
    static constexpr wchar_t MARK_CLEAR = 13;
    // The input's modifier state with Ctrl alone held.
    static constexpr int MODIFIER_CTRL = 2;

    // Not owned.
    Property* property;
    // Drawn before the property's name.
    std::wstring labelPrefix;
    // World units; grows while a list or the edit box is open.
    int32_t rowHeight = 10;

    explicit PropertyWidget(Property* shown);
    ~PropertyWidget() override = default;

    // The frame, then the prefixed name on the left and the value on the right.
    void render() override;
    // Stacks the row downwards from the cursor: the row is (width, row
    // height), centred half a row below it; the cursor moves past it.
    virtual void layout(Vector& cursor, int width);

    // The property carries the read-only flag.
    bool isReadOnly() const;
    // The theme's line height (its item height).
    int lineHeight() const;
    // EVENT_VALUE_EDITED from this row.
    void sendEdited();
    // The inspector this row belongs to; null while no level is edited.
    static ContextEditor* editor();
    // The nearest context above the object; null when there is none.
    static Context* contextOf(const OqaBase* object);
    // Ctrl held alone with the key going down in this frame.
    static bool ctrlKeyDown(int key);
};
