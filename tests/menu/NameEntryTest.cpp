// The name entry on a real screen stack: its elements by input mode and the
// on-screen keyboard, what a typed or pressed key does to the name (the cap,
// backspace, which code points are taken), the label centred with its
// cursor, OK and the commit into a new current profile, the keyboard coming
// and going with the input mode, the back key, and the screen beneath it.
#include "menu/ContextNameEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/FrameSkin.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyboardKey.h"
#include "menu/MenuPanel.h"
#include "support/GlyphFont.h"
#include "support/MenuScreenRig.h"

namespace {

// A screen that counts how often it is drawn.
class NameEntryBeneath : public Context {
public:
    int renders = 0;
    void renderContents() override { ++renders; }
};

// The program's frames over a real screen stack (support/MenuScreenRig.h),
// with a large font of 9 x 16 glyphs one unit apart.
struct NameEntryTest : testing::Test, MenuScreenRig {
    GlyphFont large{9, 16, 1, "large.tga"};
    int savedNavigationMode = ContextMenu::menuNavigationMode;

    NameEntryTest() {
        large.finish();
        global->fontLarge = large.font.get();
        ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
    }
    ~NameEntryTest() override { ContextMenu::menuNavigationMode = savedNavigationMode; }

    // A name entry built in the input mode (1 mouse, 2 touch), pushed and
    // made active by one frame.
    ContextNameEntry* show(int inputMode, bool bBackKeyCloses = false) {
        input().setInputMode(inputMode);
        auto* entry = new ContextNameEntry(bBackKeyCloses);
        stack->push(entry);
        frame();
        return entry;
    }
    // One frame in which the code point is typed.
    void type(int code) {
        input().typedChar = code;
        frame();
        input().typedChar = 0;
    }
    void type(const std::wstring& text) {
        for (wchar_t c : text) type(static_cast<int>(c));
    }
    // One frame with the key down, one with it up (the rig's input service
    // leaves the key states to the test).
    void pressKey(int key) {
        input().previousKeyState[key] = 0;
        input().keyState[key] = 1;
        frame();
        input().previousKeyState[key] = 1;
        input().keyState[key] = 0;
        frame();
        input().previousKeyState[key] = 0;
    }
    int chimesPlayed() const { return audio.mixer()->countChannels(chime->getSampleSource()); }
    bool logContains(const std::string& text) const { return audio.logText().find(text) != std::string::npos; }
};

MenuPanel* nameEntryPanel(ContextNameEntry* entry) {
    for (BasicLink* link = entry->firstChild; link; link = link->next)
        if (auto* panel = dynamic_cast<MenuPanel*>(static_cast<OqaBase*>(link))) return panel;
    return nullptr;
}

std::vector<MenuKeyboardKey*> nameEntryKeys(ContextNameEntry* entry) {
    std::vector<MenuKeyboardKey*> keys;
    for (BasicLink* link = entry->firstChild; link; link = link->next)
        if (auto* key = dynamic_cast<MenuKeyboardKey*>(static_cast<OqaBase*>(link))) keys.push_back(key);
    return keys;
}

}  // namespace

TEST_F(NameEntryTest, PanelLabelAndOkByInputMode) {
    struct Case {
        int inputMode;
        float panelHeight;
        float labelY;
        float okY;
        int navigationItems;
        size_t keys;
    };
    const Case cases[] = {
        {1, 256, 50, -80, 1, 0},
        {2, 400, 150, -150, 29, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputMode);
        ContextNameEntry* entry = show(c.inputMode);
        EXPECT_TRUE(entry->bDeleteOnClose);
        EXPECT_FALSE(entry->bKeyNavigation);
        EXPECT_EQ(entry->name, L"");

        MenuPanel* panel = nameEntryPanel(entry);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->title, L"Enter your name:");
        EXPECT_EQ(static_cast<FrameSkin*>(panel->pSkin)->source, resources.find(L"gui-game-panel:2", true));
        EXPECT_EQ(panel->pSkin->size.width, 640.0f);
        EXPECT_EQ(panel->pSkin->size.height, c.panelHeight);
        EXPECT_EQ(panel->position, Vector(0, 0, 0));

        ASSERT_NE(entry->pNameLabel, nullptr);
        EXPECT_EQ(entry->pNameLabel->position.y, c.labelY);
        EXPECT_EQ(entry->pNameLabel->font, large.font.get());
        EXPECT_EQ(entry->pNameLabel->color, 0xFFFFFFFFu);
        EXPECT_EQ(entry->pNameLabel->bShadow, 0);

        ASSERT_NE(entry->pOkButton, nullptr);
        EXPECT_EQ(entry->pOkButton->caption, L"OK");
        EXPECT_EQ(entry->pOkButton->tooltip, L"");
        EXPECT_EQ(entry->pOkButton->position, Vector(0, c.okY, 0));
        EXPECT_EQ(entry->pOkButton->getFrameWidth(), 160.0f);
        EXPECT_EQ(entry->countNavigationItems(), c.navigationItems);
        EXPECT_EQ(entry->getNavigationItem(0), entry->pOkButton);
        EXPECT_EQ(nameEntryKeys(entry).size(), c.keys);

        entry->bCloseRequested = true;
        frame();
    }
    // Each screen chimed as it was built.
    EXPECT_EQ(chimesPlayed(), 2);
}

TEST_F(NameEntryTest, TheOnScreenKeyboardSevenKeysARowThenSpaceAndBackspace) {
    ContextNameEntry* entry = show(2);
    const std::vector<MenuKeyboardKey*> keys = nameEntryKeys(entry);
    ASSERT_EQ(keys.size(), 28u);
    struct Case {
        size_t index;
        const wchar_t* caption;
        int32_t code;
        float x;
        float y;
    };
    const Case cases[] = {
        {0, L"a", 97, -222, 50},   {6, L"g", 103, 222, 50},   {7, L"h", 104, -222, 0},   {13, L"n", 110, 222, 0},
        {14, L"o", 111, -222, -50}, {20, L"u", 117, 222, -50}, {21, L"v", 118, -222, -100}, {25, L"z", 122, 74, -100},
        {26, L" ", 32, 148, -100}, {27, L"\x03", 8, 222, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        MenuKeyboardKey* key = keys[c.index];
        EXPECT_EQ(key->caption, c.caption);
        EXPECT_EQ(key->tooltip, L"");
        EXPECT_EQ(key->code, c.code);
        EXPECT_EQ(key->position, Vector(c.x, c.y, 0));
        EXPECT_EQ(key->getFrameWidth(), 72.0f);
        EXPECT_EQ(key->pTarget, &entry->pressedKey);
        // Listed after OK, in this order.
        EXPECT_EQ(entry->getNavigationItem(static_cast<int>(c.index) + 1), key);
    }
}

// Typed with two blanks before it and one after it: the label shows the
// blanks, the profile gets the name alone, made current, with the in-game
// help on; the screen closes and is deleted.
TEST_F(NameEntryTest, BlanksShownWhileTypingAndTrimmedAtTheCommit) {
    ObjectRef<ContextNameEntry> entry(nullptr);
    entry.set(show(1));
    GLOBAL->config.bTutorialHints = false;
    type(L"  Ace ");
    EXPECT_EQ(entry->name, L"  Ace ");
    EXPECT_EQ(entry->pNameLabel->text.substr(0, 6), L"  Ace ");
    EXPECT_EQ(popsPlayed(), 6);
    EXPECT_EQ(GLOBAL->profiles.countProfiles(), 0);

    type(13);
    frame();
    frame();
    EXPECT_EQ(entry.get(), nullptr);
    EXPECT_EQ(GLOBAL->profiles.countProfiles(), 1);
    EXPECT_EQ(GLOBAL->profiles.getProfileName(0), L"Ace");
    EXPECT_EQ(GLOBAL->profiles.currentProfile, 0);
    EXPECT_TRUE(GLOBAL->config.bTutorialHints);
    EXPECT_TRUE(logContains("Changing profile to 'Ace'..."));
}

TEST_F(NameEntryTest, ThirtyTwoCharactersAtMostAndBackspace) {
    ContextNameEntry* entry = show(1);
    // Backspace on an empty name: no sound, no change.
    type(8);
    EXPECT_EQ(entry->name, L"");
    EXPECT_EQ(popsPlayed(), 0);

    const std::wstring letters = L"abcdefghijklmnopqrstuvwxyzABCDEFG";
    ASSERT_EQ(letters.size(), 33u);
    type(letters);
    EXPECT_EQ(entry->name, L"abcdefghijklmnopqrstuvwxyzABCDEF");
    // The 33rd went silently.
    EXPECT_EQ(popsPlayed(), 32);

    // Backspace takes the last one, with a pop; then there is room again.
    type(8);
    EXPECT_EQ(entry->name, L"abcdefghijklmnopqrstuvwxyzABCDE");
    EXPECT_EQ(popsPlayed(), 33);
    type(L"xy");
    EXPECT_EQ(entry->name, L"abcdefghijklmnopqrstuvwxyzABCDEx");
}

// What a typed code point does: taken from the space up, except controls
// and surrogates (no UTF-8 form for the profile's field).
TEST_F(NameEntryTest, WhichTypedCodePointsAreTaken) {
    struct Case {
        int code;
        bool bTaken;
    };
    const Case cases[] = {
        {0x0007, false}, {0x001E, false}, {0x001F, false}, {0x0020, true},   {0x0041, true},
        {0x007E, true},  {0x007F, false}, {0x0085, false}, {0x009F, false},  {0x00A0, true},
        {0x0416, true},  {0xD800, false}, {0xDC00, false}, {0xDFFF, false},  {0xE000, true},
        {0x1F600, true}, {0x10FFFF, true}, {0x110000, false}, {-1, false},
    };
    ContextNameEntry* entry = show(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        entry->name = L"N";
        type(c.code);
        const std::wstring expected = c.bTaken ? std::wstring{L'N', static_cast<wchar_t>(c.code)} : std::wstring(L"N");
        EXPECT_EQ(entry->name, expected);
    }
}

// The name is text, never a format: "%s%n" and a Cyrillic letter go into
// the profile and the log as typed.
TEST_F(NameEntryTest, ANameThatLooksLikeAFormatIsKeptAsTyped) {
    struct Case {
        std::wstring typed;
        std::wstring name;
        std::string logged;
    };
    const Case cases[] = {
        {L"%s%n", L"%s%n", "Changing profile to '%s%n'..."},
        {L"\x0416" L"enya", L"\x0416" L"enya", "Changing profile to '\xD0\x96" "enya'..."},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(slot);
        ObjectRef<ContextNameEntry> entry(nullptr);
        entry.set(show(1));
        type(c.typed);
        EXPECT_EQ(entry->pNameLabel->text.substr(0, c.name.size()), c.name);
        type(13);
        frame();
        EXPECT_EQ(entry.get(), nullptr);
        EXPECT_EQ(GLOBAL->profiles.getProfileName(slot), c.name);
        EXPECT_EQ(GLOBAL->profiles.currentProfile, slot);
        EXPECT_TRUE(logContains(c.logged));
        ++slot;
    }
}

// OK waits for a name that is not all blanks and for a free profile slot;
// until then neither OK nor Return commits.
TEST_F(NameEntryTest, OkDisabledWhileTheNameIsBlankOrEveryProfileSlotIsUsed) {
    struct Case {
        const char* name;
        std::wstring typed;
        int profiles;
        bool bEnabled;
    };
    const Case cases[] = {
        {"nothing", L"", 0, false},
        {"blanks", L"   ", 0, false},
        {"a letter after a blank", L" x", 0, true},
        {"nine profiles", L"Ann", 9, true},
        {"ten profiles", L"Ann", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileManager& profiles = GLOBAL->profiles;
        while (profiles.countProfiles() > 0) profiles.deleteProfile(0);
        for (int i = 0; i < c.profiles; ++i) profiles.addProfile(L"P" + std::to_wstring(i));
        ObjectRef<ContextNameEntry> entry(nullptr);
        entry.set(show(1, true));
        type(c.typed);
        EXPECT_EQ(entry->pOkButton->bItemDisabled, !c.bEnabled);

        type(13);
        frame();
        EXPECT_EQ(entry.get() == nullptr, c.bEnabled);
        EXPECT_EQ(profiles.countProfiles(), c.profiles + (c.bEnabled ? 1 : 0));
        if (entry) {
            entry->bCloseRequested = true;
            frame();
        }
    }
}

TEST_F(NameEntryTest, OkClickedCommits) {
    ObjectRef<ContextNameEntry> entry(nullptr);
    entry.set(show(2));
    tap(-222, 50);
    tap(222, -50);
    EXPECT_EQ(entry->name, L"au");
    tap(0, -150);
    frame();
    EXPECT_EQ(entry.get(), nullptr);
    EXPECT_EQ(GLOBAL->profiles.getProfileName(0), L"au");
}

// Touch keys type with a click; switching to the mouse after three letters
// rebuilds the screen without the keyboard and keeps them.
TEST_F(NameEntryTest, TouchThenMouseKeepsTheLettersAndDropsTheKeyboard) {
    ContextNameEntry* entry = show(2);
    tap(-222, 50);   // a
    tap(-74, 50);    // c
    tap(74, 50);     // e
    tap(222, -100);  // backspace
    tap(74, 50);     // e
    EXPECT_EQ(entry->name, L"ace");
    EXPECT_EQ(clicksPlayed(), 5);
    EXPECT_EQ(popsPlayed(), 5);

    input().setInputMode(1);
    EXPECT_EQ(entry->name, L"ace");
    EXPECT_EQ(nameEntryKeys(entry).size(), 0u);
    EXPECT_EQ(entry->countNavigationItems(), 1);
    EXPECT_EQ(nameEntryPanel(entry)->pSkin->size.height, 256.0f);
    EXPECT_EQ(entry->pNameLabel->position.y, 50.0f);
    frame();
    EXPECT_EQ(entry->pNameLabel->text.substr(0, 3), L"ace");
    type(L"s");
    EXPECT_EQ(entry->name, L"aces");

    // And back: the keyboard again, the name still there.
    input().setInputMode(2);
    EXPECT_EQ(nameEntryKeys(entry).size(), 28u);
    EXPECT_EQ(entry->name, L"aces");
}

// The on-screen key and a typed character in one frame: the key's letter only.
TEST_F(NameEntryTest, AnOnScreenKeyBeatsATypedOneInTheSameFrame) {
    ContextNameEntry* entry = show(2);
    TouchPoint* p = press(-222, 50);
    frame();
    release(p);
    input().typedChar = 'Z';
    frame();
    input().typedChar = 0;
    frame();
    EXPECT_EQ(entry->name, L"a");
    EXPECT_EQ(popsPlayed(), 1);
}

// The label's left edge at minus half the width of the name and a cursor,
// so that both are centred; squeezed to 600 units, and back when shorter.
// The cursor shows for an eighth of a second, then not for the next.
TEST_F(NameEntryTest, TheLabelCentredWithItsBlinkingCursor) {
    ContextNameEntry* entry = show(1);
    type(L"Ace");
    TextLabel* label = entry->pNameLabel;
    EXPECT_EQ(label->flags, 2);
    // "Ace_": four glyphs 9 wide, 1 apart.
    EXPECT_EQ(label->position, Vector(-19.5f, 50, 0));
    EXPECT_EQ(label->scale.x, 1.0f);

    // 8 t even: the cursor; odd: none. Frames of 0.02 s.
    struct Blink {
        double time;
        const wchar_t* text;
    };
    const Blink blinks[] = {{0.10, L"Ace_"}, {0.14, L"Ace"}, {0.24, L"Ace"}, {0.26, L"Ace_"}};
    for (const Blink& b : blinks) {
        SCOPED_TRACE(b.time);
        while (entry->time < b.time - 1e-9) frame();
        EXPECT_EQ(entry->pNameLabel->text, b.text);
    }

    // 32 letters 9 wide and 11 apart: 629 units; the label takes 600 of
    // them, and the cursor's 20 more count at that scale.
    GlyphFont spaced{9, 16, 11, "spaced.tga"};
    spaced.finish();
    label->font = spaced.font.get();
    entry->name.clear();
    type(std::wstring(32, L'm'));
    EXPECT_FLOAT_EQ(label->scale.x, 600.0f / 629.0f);
    EXPECT_FLOAT_EQ(label->position.x, -0.5f * 600.0f / 629.0f * 649.0f);
    type(8);
    type(8);
    // 30 letters: 589 units, no squeeze.
    EXPECT_EQ(label->scale.x, 1.0f);
    EXPECT_EQ(label->position.x, -304.5f);
    label->font = large.font.get();
}

// The back key closes the screen only when its opener allowed it; the
// name is then lost and no profile made.
TEST_F(NameEntryTest, TheBackKeyClosesOnlyWhenAllowed) {
    for (bool bBackKeyCloses : {false, true}) {
        SCOPED_TRACE(bBackKeyCloses);
        ObjectRef<ContextNameEntry> entry(nullptr);
        entry.set(show(1, bBackKeyCloses));
        EXPECT_EQ(entry->bCloseOnEscape, bBackKeyCloses);
        type(L"Bo");
        pressKey(DIK_ESCAPE);
        frame();
        EXPECT_EQ(entry.get() == nullptr, bBackKeyCloses);
        EXPECT_EQ(GLOBAL->profiles.countProfiles(), 0);
        if (entry) {
            entry->bCloseRequested = true;
            frame();
        }
    }
}

// Drawn over the screen that opened it: that one draws first.
TEST_F(NameEntryTest, TheScreenBeneathIsDrawnFirst) {
    auto* beneath = new NameEntryBeneath();
    beneath->bDeleteOnClose = true;
    stack->push(beneath);
    frame();
    ContextNameEntry* entry = show(1);
    ASSERT_EQ(stack->getActive(), entry);
    const int before = beneath->renders;
    stack->renderContext();
    EXPECT_EQ(beneath->renders, before + 1);
}
