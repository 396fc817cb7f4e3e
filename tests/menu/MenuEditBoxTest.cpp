// The one-line edit box: its character sets, the length limit, the bound
// string it stores into, when it is active, its cursor and its frame's width.
#include "menu/MenuEditBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "support/MenuRig.h"

namespace {

// Counts the calls of the two operations a subclass may take over.
class EditBoxCountingCalls : public MenuEditBox {
public:
    int typed = 0;
    int stored = 0;
    using MenuEditBox::MenuEditBox;
    void onCharacterTyped() override { ++typed; }
    void storeText() override {
        ++stored;
        MenuEditBox::storeText();
    }
};

// One tick of the box at time t with the code point typed.
void typeIntoEditBox(MenuRig& rig, MenuEditBox& box, int code, double t = 0.0) {
    rig.in().typedChar = code;
    box.tick(t, 0.02);
    rig.in().typedChar = 0;
}

void typeIntoEditBox(MenuRig& rig, MenuEditBox& box, const std::wstring& text) {
    for (wchar_t c : text) typeIntoEditBox(rig, box, static_cast<int>(c));
}

}  // namespace

// The 94 entries: the space to '}' with a second apostrophe where the
// backquote would stand.
TEST(MenuEditBox, TheDefaultSetTakesPrintableAsciiButTheBackquoteAndTheTilde) {
    const std::wstring& set = MenuEditBox::defaultAllowedCharacters();
    EXPECT_EQ(set.size(), 94u);
    EXPECT_EQ(set[0], L' ');
    EXPECT_EQ(set[64], L'\'');
    EXPECT_EQ(set[7], L'\'');
    EXPECT_EQ(set[93], L'}');

    MenuRig rig;
    MenuEditBox box(L"Name", L"", nullptr, 200, 0, 0, 0);
    box.bForceHover = true;
    EXPECT_EQ(box.allowedCharacters, set);
    for (int code = 0; code < 0x100; ++code) typeIntoEditBox(rig, box, code == 8 ? 0 : code);
    EXPECT_EQ(box.text,
              L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrstuvwxyz{|}");
    typeIntoEditBox(rig, box, L"\x0416\xD800\x1F600");
    EXPECT_EQ(box.text.size(), 93u);
}

// Full at five: a sixth is refused, yet the subclass hears of it, as of a
// refused character; backspace is not a typed character.
TEST(MenuEditBox, AFullBoxRefusesMoreButStillReportsTheCharacter) {
    MenuRig rig;
    EditBoxCountingCalls box(L"Port", L"", nullptr, 5, 0, 0, 0);
    box.bForceHover = true;
    typeIntoEditBox(rig, box, L"abcde");
    EXPECT_EQ(box.typed, 5);
    typeIntoEditBox(rig, box, 'f');
    EXPECT_EQ(box.text, L"abcde");
    EXPECT_EQ(box.typed, 6);
    typeIntoEditBox(rig, box, '`');
    EXPECT_EQ(box.typed, 7);
    typeIntoEditBox(rig, box, 8);
    EXPECT_EQ(box.text, L"abcd");
    EXPECT_EQ(box.typed, 7);
    typeIntoEditBox(rig, box, '~');
    EXPECT_EQ(box.text, L"abcd");
    typeIntoEditBox(rig, box, ' ');
    EXPECT_EQ(box.text, L"abcd ");
    EXPECT_EQ(box.typed, 9);
    // Backspace on an empty box.
    for (int i = 0; i < 7; ++i) typeIntoEditBox(rig, box, 8);
    EXPECT_EQ(box.text, L"");
    EXPECT_EQ(box.typed, 9);
}

// Bound: the text starts as the owner's string and goes back into it every
// tick it is active, typed or not. Unbound: its own text only. Inactive
// (not hovered, or disabled): nothing typed, nothing stored, no cursor.
TEST(MenuEditBox, TheBoundStringFollowsTheTextWhileTheBoxIsActive) {
    struct Case {
        const char* name;
        bool bBound;
        bool bHovered;
        bool bDisabled;
        const wchar_t* text;
        const wchar_t* owner;
        int stored;
    };
    const Case cases[] = {
        {"bound", true, true, false, L"Annb", L"Annb", 2},
        {"unbound", false, true, false, L"b", L"set aside", 2},
        {"bound, not hovered", true, false, false, L"Ann", L"set aside", 0},
        {"bound, disabled", true, true, true, L"Ann", L"set aside", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        std::wstring owner = L"Ann";
        EditBoxCountingCalls box(L"Keyword", L"", c.bBound ? &owner : nullptr, 31, 0, 0, 0);
        EXPECT_EQ(box.text, c.bBound ? L"Ann" : L"");
        EXPECT_EQ(box.pBoundString, c.bBound ? &owner : nullptr);
        box.bForceHover = c.bHovered;
        box.bItemDisabled = c.bDisabled;
        box.bCursorVisible = true;
        typeIntoEditBox(rig, box, 'b');
        // Changed behind the box's back, then a tick without a key.
        owner = L"set aside";
        box.tick(0.0, 0.02);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(owner, c.owner);
        EXPECT_EQ(box.stored, c.stored);
        EXPECT_EQ(box.bCursorVisible, c.stored > 0);
    }
}

// A set of its own, such as digits for a port; control characters never
// make it into a set.
TEST(MenuEditBox, ABoxWithItsOwnSet) {
    MenuRig rig;
    MenuEditBox box(L"Port", L"", nullptr, 5, 0, 0, 0, 120, L"0123456789\b\r\x1B\x7F\x85");
    EXPECT_EQ(box.allowedCharacters, L"0123456789");
    box.bForceHover = true;
    typeIntoEditBox(rig, box, L"a1b2 c3\r\x1B\x7F\x85");
    EXPECT_EQ(box.text, L"123");
}

// The cursor shows for the first eighth of each quarter second.
TEST(MenuEditBox, TheCursorBlinksEveryEighthOfASecond) {
    struct Case {
        double time;
        bool bVisible;
    };
    const Case cases[] = {{0.0, true}, {0.1, true}, {0.125, false}, {0.2, false}, {0.25, true}, {1.374, true}, {1.49, false}};
    MenuRig rig;
    MenuEditBox box(L"Name", L"", nullptr, 5, 0, 0, 0);
    box.bForceHover = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        box.tick(c.time, 0.02);
        EXPECT_EQ(box.bCursorVisible, c.bVisible);
    }
}

// The edit box's picture, as wide as asked (256 unless said), 64 high.
TEST(MenuEditBox, TheWidthSizesTheFrame) {
    MenuRig rig;
    auto* picture = static_cast<Texture*>(rig.resources.find(L"gui-game-editbox", true));
    struct Case {
        int width;
        float expected;
    };
    for (const Case& c : {Case{-1, 256}, Case{120, 120}, Case{400, 400}}) {
        SCOPED_TRACE(c.width);
        const std::unique_ptr<MenuEditBox> box(c.width < 0
                                                   ? new MenuEditBox(L"Name", L"", nullptr, 5, 10, 20, 0)
                                                   : new MenuEditBox(L"Name", L"", nullptr, 5, 10, 20, 0, c.width));
        EXPECT_EQ(box->getFrameWidth(), c.expected);
        EXPECT_EQ(box->getFrameHeight(), 64.0f);
        EXPECT_EQ(box->getHighlightSkin()->size.width, c.expected);
        EXPECT_EQ(box->getFrameSkin()->source, picture->skins[0]);
        EXPECT_EQ(box->position, Vector(10, 20, 0));
    }
}
