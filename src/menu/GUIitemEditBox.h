#pragma once
// A one-line text field on a GUI box. It edits from the focus (or beginEdit)
// to a commit, which stores the text in the bound string, if any, and sends
// EVENT_GUI_COMMITTED from the box; while not editing it mirrors the bound
// string. Typed control characters are refused, and the text holds at most
// MAX_TEXT characters: the text may end up in a level file and is drawn by
// the fonts, where low characters are icons and colour marks.
#include <string>

#include "menu/GUIitem.h"

class GUIitemEditBox : public GUIitem {
public:
    enum { MAX_TEXT = 999 };
    // The cursor glyphs of the fonts' GUI symbols, shown in turn at 4 Hz.
    static constexpr wchar_t CURSOR_GLYPH_A = 0x01;
    static constexpr wchar_t CURSOR_GLYPH_B = 0x02;
    // What Delete leaves as the text: the editor reads it as "clear the value".
    static constexpr wchar_t DELETE_MARK = 0x08;

    // The string the box edits; not owned, may be none.
    std::wstring* boundText = nullptr;
    bool editing = false;
    std::wstring text;
    // Index in text before which typed characters go.
    int cursor = 0;

    // Style 7, the caption inside on the left, the theme's item height.
    GUIitemEditBox(GUItheme* theme, int width);
    ~GUIitemEditBox() override = default;

    // The mirror of the bound string, then the caption: the text, with the
    // cursor while the box has the pointer focus.
    void tick(double time, double delta) override;
    // Focus lost commits, focus gained starts editing; key input edits.
    bool handleEvent(Event* event) override;

    // Editing on, the cursor at the end.
    void beginEdit();
    // Editing off, the text into the bound string, EVENT_GUI_COMMITTED.
    void commit();

private:
    // One key press with the character it typed (0: none).
    void editWithKey(int key, int typed);
    // The caption with the cursor, led by "..." when the text before the
    // cursor does not fit, so that the cursor stays in view.
    std::wstring captionWithCursor(double time) const;
};
