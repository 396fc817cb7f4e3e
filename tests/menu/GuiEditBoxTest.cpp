// The GUI edit box over a windowless engine: the key table with the commits
// it sends, refused control characters and the length cap, the commit when
// the focus leaves, the mirror of the bound string, and the caption with
// its blinking cursor kept in view behind a leading "...".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "menu/GUIitemEditBox.h"
#include "support/GuiRig.h"

namespace {

using Notes = std::vector<std::string>;

// An edit box 100 wide of the minimal theme at the screen's centre, whose
// commits and key events the screen notes as they bubble up.
struct EditBoxRig {
    GuiRig rig;
    Notes notes;
    GuiEventNotes screenNotes{"screen", &notes, {EVENT_KEY, GUIitem::EVENT_GUI_COMMITTED}};
    GUIitemEditBox* box = nullptr;

    explicit EditBoxRig(int width = 100) {
        rig.screen->pEventDelegate = &screenNotes;
        box = new GUIitemEditBox(rig.minimal.get(), width);
        rig.screen->appendChild(box);
    }
    // One key press (down in this frame, up in the next) with its character.
    void press(int key, int typed) {
        rig.frame(0, 0, false, key, typed);
        rig.frame(0, 0, false);
    }
    int commits() const {
        int n = 0;
        for (const std::string& note : notes) n += note == "bubble screen 8";
        return n;
    }
};

}  // namespace

TEST(GuiEditBox, IsAnEditStyledBoxOfTheThemesHeightWithItsCaptionInsideLeft) {
    EditBoxRig r(120);
    EXPECT_EQ(r.box->width, 120);
    EXPECT_EQ(r.box->height, 10);
    EXPECT_EQ(r.box->captionLocation, -4);
    EXPECT_EQ(r.box->normalFrame->source, r.rig.picture(L"gui-minimal-generic")->skins[1]);
    EXPECT_FALSE(r.box->editing);

    // The focus starts editing with the cursor at the end.
    r.box->text = L"abc";
    r.rig.click(0, 0);
    EXPECT_TRUE(r.box->editing);
    EXPECT_EQ(r.box->cursor, 3);
}

TEST(GuiEditBox, KeysEditMoveTheCursorRestoreAndCommit) {
    const std::wstring longest(999, L'a');
    struct Case {
        const char* what;
        const wchar_t* bound;  // null: no bound string
        std::wstring text;
        int cursor;
        int key, typed;
        std::wstring expectedText;
        int expectedCursor;
        bool bEditing;
        int commits;
    };
    const Case cases[] = {
        {"Escape restores the bound text", L"saved", L"typed!", 6, DIK_ESCAPE, 27, L"saved", 5, true, 0},
        {"Escape without a bound text", nullptr, L"abc", 1, DIK_ESCAPE, 27, L"abc", 1, true, 0},
        {"Left at 0", nullptr, L"abc", 0, DIK_LEFT, 0, L"abc", 0, true, 0},
        {"Left", nullptr, L"abc", 2, DIK_LEFT, 0, L"abc", 1, true, 0},
        {"Right at the end", nullptr, L"abc", 3, DIK_RIGHT, 0, L"abc", 3, true, 0},
        {"Right", nullptr, L"abc", 1, DIK_RIGHT, 0, L"abc", 2, true, 0},
        {"Delete", L"old", L"abc", 1, DIK_DELETE, 0, L"\x08", 1, false, 1},
        {"Return", L"old", L"abc", 1, DIK_RETURN, 13, L"abc", 1, false, 1},
        {"keypad Enter", L"old", L"abc", 1, DIK_NUMPADENTER, 0, L"abc", 1, false, 1},
        {"Tab", L"old", L"abc", 1, DIK_TAB, 0, L"abc", 1, false, 1},
        {"Backspace at 0", nullptr, L"abc", 0, DIK_BACK, 8, L"abc", 0, true, 0},
        {"Backspace", nullptr, L"abc", 2, DIK_BACK, 8, L"ac", 1, true, 0},
        {"Backspace on an empty text", nullptr, L"", 0, DIK_BACK, 8, L"", 0, true, 0},
        {"insert in the middle", nullptr, L"abc", 1, DIK_X, 'X', L"aXbc", 2, true, 0},
        {"insert beyond Latin-1", nullptr, L"ab", 2, 0, 0x4E2D, L"ab\x4E2D", 3, true, 0},
        {"refused icon glyph", nullptr, L"abc", 1, 0, 0x01, L"abc", 1, true, 0},
        {"refused colour mark", nullptr, L"abc", 1, 0, 0x1E, L"abc", 1, true, 0},
        {"refused line feed", nullptr, L"abc", 1, 0, 0x0A, L"abc", 1, true, 0},
        {"refused DEL", nullptr, L"abc", 1, 0, 0x7F, L"abc", 1, true, 0},
        {"a key without a character", nullptr, L"abc", 1, DIK_UP, 0, L"abc", 1, true, 0},
        {"the 999th character", nullptr, longest.substr(1), 998, 0, 'a', longest, 999, true, 0},
        {"no 1000th character", nullptr, longest, 500, 0, 'b', longest, 500, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBoxRig r;
        std::wstring bound = c.bound ? c.bound : L"";
        r.box->boundText = c.bound ? &bound : nullptr;
        r.rig.click(0, 0);
        r.box->text = c.text;
        r.box->cursor = c.cursor;
        r.notes.clear();
        r.press(c.key, c.typed);
        EXPECT_EQ(r.box->text, c.expectedText);
        EXPECT_EQ(r.box->cursor, c.expectedCursor);
        EXPECT_EQ(r.box->editing, c.bEditing);
        EXPECT_EQ(r.commits(), c.commits);
        // A commit stores the text in the bound string; the key never bubbles.
        if (c.bound) {
            EXPECT_EQ(bound, c.commits ? c.expectedText : std::wstring(c.bound));
        }
        for (const std::string& note : r.notes) EXPECT_NE(note, "bubble screen 6");
    }
}

TEST(GuiEditBox, LosingTheFocusCommitsAndAnIdleBoxMirrorsItsBoundString) {
    EditBoxRig r;
    std::wstring bound = L"one";
    r.box->boundText = &bound;
    r.rig.frame(0, 0, false);
    EXPECT_EQ(r.box->text, L"one");

    r.rig.click(0, 0);
    r.press(DIK_T, 't');
    EXPECT_EQ(bound, L"one");
    // A press on nothing takes the focus away: one commit.
    r.notes.clear();
    r.rig.click(300, 200);
    EXPECT_EQ(r.rig.manager.focusObject.get(), nullptr);
    EXPECT_FALSE(r.box->editing);
    EXPECT_EQ(bound, L"onet");
    EXPECT_EQ(r.notes, (Notes{"preview screen 8", "bubble screen 8"}));

    // Not editing, the box follows the bound string.
    bound = L"two";
    r.rig.frame(0, 0, false);
    EXPECT_EQ(r.box->text, L"two");
    EXPECT_EQ(r.box->caption, L"two");
}

TEST(GuiEditBox, TheCaptionShowsTheCursorBlinkingAtFourHertzKeptInView) {
    // A box 40 wide with margin 1 holds 6 glyphs of advance 6 before the cursor.
    EditBoxRig r(40);
    r.rig.click(0, 0);
    struct Case {
        std::wstring text;
        int cursor;
        double time;
        std::wstring caption;
    };
    const Case cases[] = {
        {L"abcdef", 6, 0.0, L"abcdef\x01"},
        {L"abcdef", 6, 0.125, L"abcdef\x02"},
        {L"abcdef", 6, 0.24, L"abcdef\x02"},
        {L"abcdef", 6, 0.3, L"abcdef\x01"},
        {L"abcdef", 6, 0.4, L"abcdef\x02"},
        {L"abcdefgh", 8, 0.0, L"...fgh\x01"},
        {L"abcdefghijklmnop", 10, 0.0, L"...hij\x01klmnop"},
        {L"abcdefghijklmnop", 0, 0.0, L"\x01" L"abcdefghijklmnop"},
        {L"abcdefghijklmnop", 16, 0.125, L"...nop\x02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << " " << c.time);
        r.box->text = c.text;
        r.box->cursor = c.cursor;
        r.box->tick(c.time, 0.0);
        EXPECT_EQ(r.box->caption, c.caption);
    }

    // Without the focus the caption is the text.
    r.rig.click(300, 200);
    r.box->tick(0.0, 0.0);
    EXPECT_EQ(r.box->caption, L"abcdefghijklmnop");
}
