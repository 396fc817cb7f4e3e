#include "menu/GUIitemEditBox.h"

#include <algorithm>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/FontQuad.h"

namespace {

constexpr int GUI_EDIT_BOX_STYLE = 7;

// Typed characters the text takes: no control characters (the fonts draw
// low ones as icons, and 0x1E starts a colour mark) and no DEL.
bool isGuiInsertableChar(int c) { return c >= 0x20 && c != 0x7F; }

}  // namespace

GUIitemEditBox::GUIitemEditBox(GUItheme* theme, int width_) : GUIitem(theme, GUI_EDIT_BOX_STYLE) {
    captionLocation = CAPTION_INSIDE_LEFT;
    setSize(width_, theme->itemHeight);
}

void GUIitemEditBox::beginEdit() {
    editing = true;
    cursor = static_cast<int>(text.size());
}

void GUIitemEditBox::commit() {
    editing = false;
    if (boundText) *boundText = text;
    sendEvent(OQA->pPointerEventManager, EVENT_GUI_COMMITTED, this, nullptr);
}

void GUIitemEditBox::tick(double time, double delta) {
    GUIitem::tick(time, delta);
    // Not editing: the box shows the bound string.
    if (!editing && boundText) text = *boundText;
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    caption = hasFocus() ? captionWithCursor(time) : text;
}

std::wstring GUIitemEditBox::captionWithCursor(double time) const {
    // The cursor blinks between two glyphs, each an eighth of a second.
    std::wstring shown = text;
    const bool bSecondGlyph = static_cast<long long>(time * 8.0) % 2 != 0;
    shown.insert(static_cast<size_t>(cursor), 1, bSecondGlyph ? CURSOR_GLYPH_B : CURSOR_GLYPH_A);
    if (!font) return shown;

    // How many characters before the cursor fit in the box.
    const float margin = theme ? static_cast<float>(theme->textMargin) : 0.0f;
    int fitting = static_cast<int>(static_cast<float>(width) - 2.0f * margin);
    float measuredWidth = 0.0f, measuredHeight = 0.0f;
    font->measureText(text.substr(0, static_cast<size_t>(cursor)), true, &fitting, &measuredWidth, &measuredHeight);
    if (fitting >= cursor) return shown;

    // Keep the cursor near the middle of the box.
    const int from = std::max(0, cursor - fitting / 2);
    return L"..." + shown.substr(static_cast<size_t>(from));
}

bool GUIitemEditBox::handleEvent(Event* event) {
    switch (event->type) {
        case EVENT_FOCUS_LOST: {
            // Whoever hears the commit may delete the box.
            ObjectRef<OqaBase> self(nullptr);
            self.set(this);
            commit();
            if (!self) return false;
            break;
        }
        case EVENT_FOCUS_GAINED:
            beginEdit();
            break;
        case EVENT_KEY: {
            OqaInput* input = OQA->pInput;
            if (input) editWithKey(input->getRepeatedKey(), input->typedChar);
            return true;
        }
        default:
            break;
    }
    return GUIitem::handleEvent(event);
}

void GUIitemEditBox::editWithKey(int key, int typed) {
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    if (key == DIK_ESCAPE) {
        // Back to the bound string; editing goes on.
        if (boundText) text = *boundText;
        cursor = std::min(cursor, static_cast<int>(text.size()));
        editing = true;
    } else if (key == DIK_LEFT) {
        cursor = std::max(0, cursor - 1);
    } else if (key == DIK_RIGHT) {
        cursor = std::min(static_cast<int>(text.size()), cursor + 1);
    } else if (key == DIK_DELETE) {
        text = std::wstring(1, DELETE_MARK);
        commit();
    } else if (typed == 13 || key == DIK_NUMPADENTER || key == DIK_TAB) {
        commit();
    } else if (typed == 8) {
        if (!text.empty() && cursor > 0) {
            text.erase(static_cast<size_t>(cursor - 1), 1);
            --cursor;
        }
    } else if (isGuiInsertableChar(typed) && static_cast<int>(text.size()) < MAX_TEXT) {
        text.insert(static_cast<size_t>(cursor), 1, static_cast<wchar_t>(typed));
        ++cursor;
    }
}
