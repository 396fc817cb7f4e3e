// The message box: its size from the title, the message and the buttons,
// centred lines N apart with their colours, where the buttons stand, what
// closes it through the screen stack, the screen it shows beneath it, and
// its chime.
#include "menu/ContextMessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "support/GameRig.h"
#include "support/MenuRig.h"
#include "support/ShipPictures.h"

namespace {

// The caller of a box: a screen that keeps the answer.
class AskingScreen : public Context {
public:
    int32_t answer = 7;
    int renders = 0;
    AskingScreen() { bDeleteOnClose = true; }
    void renderContents() override { ++renders; }
};

// A built box with its texts; the box is owned by the caller.
ContextMessageBox* buildBox(const std::wstring& title, const std::wstring& message, const wchar_t* button1,
                            const wchar_t* button2, OqaBase* owner = nullptr, int32_t* result = nullptr) {
    auto* box = new ContextMessageBox();
    box->title = title;
    box->message = message;
    if (button1) box->button1Caption = button1;
    if (button2) box->button2Caption = button2;
    if (owner) box->setResult(owner, result);
    box->build();
    return box;
}

MenuPanel* panelOf(ContextMessageBox* box) {
    for (BasicLink* link = box->firstChild; link; link = link->next)
        if (auto* panel = dynamic_cast<MenuPanel*>(static_cast<OqaBase*>(link))) return panel;
    return nullptr;
}

std::vector<TextLabel*> labelsOf(ContextMessageBox* box) {
    std::vector<TextLabel*> labels;
    for (BasicLink* link = box->firstChild; link; link = link->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(link))) labels.push_back(label);
    return labels;
}

std::wstring lines(int count) {
    std::wstring text = L"a";
    for (int i = 1; i < count; ++i) text += L"|a";
    return text;
}

}  // namespace

// Medium font: 6 units a letter with its spacing, 8 high, so N = 10; large
// font: 10 a letter, 16 high. Default caption: nullptr keeps "OK".
TEST(MessageBox, PanelSize) {
    MenuRig rig;
    struct Case {
        const char* name;
        std::wstring title;
        std::wstring message;
        const wchar_t* button1;
        float width;
        float height;
    };
    const Case cases[] = {
        // 192 x 8, plus the panel's 50 all round.
        {"short line, no button", L"", L"Saved.", L"", 292, 108},
        // The buttons' row: N + 50 higher, at least 330 wide.
        {"short line, OK", L"", L"Saved.", nullptr, 430, 168},
        {"wide line, no button", L"", std::wstring(40, L'x'), L"", 340, 108},
        {"wide line, OK", L"", std::wstring(40, L'x'), nullptr, 430, 168},
        // 30 lines: 298 high, never narrower than tall.
        {"tall, no button", L"", lines(30), L"", 398, 398},
        {"tall, OK", L"", lines(30), nullptr, 458, 458},
        // A title 249 wide in the large font, one font height and N above the message.
        {"long title", std::wstring(25, L'T'), L"Saved.", L"", 349, 134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMessageBox* box = buildBox(c.title, c.message, c.button1, nullptr);
        MenuPanel* panel = panelOf(box);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->pSkin->size.width, c.width);
        EXPECT_EQ(panel->pSkin->size.height, c.height);
        EXPECT_EQ(panel->position, Vector(0, 0, 0));
        EXPECT_EQ(panel->title, L"");
        delete box;
    }
}

TEST(MessageBox, CentredLinesNApartWithTheirColoursAndTheButtonsOneLineBelow) {
    MenuRig rig;
    struct Label {
        const wchar_t* text;
        float x;
        float y;
        uint32_t colour;
    };
    struct Case {
        const char* name;
        std::wstring title;
        std::wstring message;
        std::vector<Label> labels;
        float buttonY;
    };
    const uint32_t white = 0xFFFFFFFFu;
    const Case cases[] = {
        // 88 high: from y = 44 down by 10; the button's row 10 further, its centre 25 below.
        {"three lines",
         L"",
         L"One|Two|Three",
         {{L"One", -9, 44, white}, {L"Two", -9, 34, white}, {L"Three", -15, 24, white}},
         -21},
        // "Say " 22 and "blue" 24 wide: the line starts at -23, the blue word where "Say " ends.
        {"coloured word",
         L"",
         L"Say \x1E{0000FF}blue",
         {{L"Say ", -23, 34, white}, {L"blue", -1, 34, 0xFFFF0000u}},
         -11},
        // The title centred at the top, the message a large font height and N below it.
        {"title", L"Note", L"Saved.", {{L"Note", 0, 47, white}, {L"Saved.", -18, 21, white}}, -24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMessageBox* box = buildBox(c.title, c.message, nullptr, nullptr);
        const std::vector<TextLabel*> labels = labelsOf(box);
        ASSERT_EQ(labels.size(), c.labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& expected = c.labels[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(labels[i]->text, expected.text);
            EXPECT_EQ(labels[i]->position, Vector(expected.x, expected.y, 0));
            EXPECT_EQ(labels[i]->color, expected.colour);
            EXPECT_EQ(labels[i]->bShadow, 0);
            const bool bTitle = i == 0 && !c.title.empty();
            EXPECT_EQ(labels[i]->font, bTitle ? rig.large.font.get() : rig.medium.font.get());
            // Title centred, message pieces from their left edge.
            EXPECT_EQ(labels[i]->flags, bTitle ? 5 : 3);
        }
        ASSERT_NE(box->pButton1.get(), nullptr);
        EXPECT_EQ(box->pButton1->position, Vector(0, c.buttonY, 0));
        delete box;
    }
}

TEST(MessageBox, ButtonsByCaption) {
    MenuRig rig;
    struct Case {
        const wchar_t* button1;
        const wchar_t* button2;
        const wchar_t* first;
        float firstX;
        const wchar_t* second;
        float secondX;
        bool bCloseOnAnyKey;
    };
    const Case cases[] = {
        {nullptr, L"", L"OK", 0, nullptr, 0, true},
        {L"Yes", L"No", L"Yes", -85, L"No", 85, false},
        {L"", L"Close", nullptr, 0, L"Close", 85, true},
        {L"", L"", nullptr, 0, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first ? c.first : c.second ? c.second : L"none");
        ContextMessageBox* box = buildBox(L"", L"Saved.", c.button1, c.button2);
        EXPECT_EQ(box->pButton1.get() != nullptr, c.first != nullptr);
        EXPECT_EQ(box->pButton2.get() != nullptr, c.second != nullptr);
        if (c.first) {
            EXPECT_EQ(box->pButton1->caption, c.first);
            EXPECT_EQ(box->pButton1->position.x, c.firstX);
        }
        if (c.second) {
            EXPECT_EQ(box->pButton2->caption, c.second);
            EXPECT_EQ(box->pButton2->position.x, c.secondX);
        }
        EXPECT_EQ(box->countNavigationItems(), (c.first ? 1 : 0) + (c.second ? 1 : 0));
        EXPECT_EQ(box->bCloseOnAnyKey, c.bCloseOnAnyKey);
        EXPECT_TRUE(box->bDeleteOnClose);
        delete box;
    }
}

// Through the screen stack, over the screen that asked: the box's buttons
// answer and close it; Escape closes every box; a fire key or a touch
// elsewhere closes only a box with fewer than two buttons. The asking
// screen stays.
TEST(MessageBox, WhatClosesItAndTheAnswer) {
    enum Input { SPACE, LEFT_SHIFT, ESCAPE, JOYSTICK_BACK, TOUCH_ELSEWHERE, CLICK_FIRST, CLICK_SECOND, ENTER_ON_FIRST };
    struct Case {
        const char* name;
        const wchar_t* button2;
        Input input;
        bool bCloses;
        int32_t answer;
    };
    const Case cases[] = {
        {"OK box, Space", L"", SPACE, true, -1},
        {"OK box, Left Shift", L"", LEFT_SHIFT, true, -1},
        {"OK box, touch elsewhere", L"", TOUCH_ELSEWHERE, true, -1},
        {"OK box, Escape", L"", ESCAPE, true, -1},
        {"OK box, joystick back", L"", JOYSTICK_BACK, true, -1},
        // Like any touch, a touch on OK closes the box as it goes down: no answer.
        {"OK box, touch on OK", L"", CLICK_FIRST, true, -1},
        {"two buttons, Space", L"No", SPACE, false, -1},
        {"two buttons, Left Shift", L"No", LEFT_SHIFT, false, -1},
        {"two buttons, touch elsewhere", L"No", TOUCH_ELSEWHERE, false, -1},
        {"two buttons, Escape", L"No", ESCAPE, true, -1},
        {"two buttons, joystick back", L"No", JOYSTICK_BACK, true, -1},
        {"two buttons, first", L"No", CLICK_FIRST, true, 0},
        {"two buttons, second", L"No", CLICK_SECOND, true, 1},
        // In key mode Enter clicks at the pointer when it goes up.
        {"two buttons, Enter on the first", L"No", ENTER_ON_FIRST, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        auto* asking = new AskingScreen();
        rig.stack->push(asking);
        rig.frame();
        ContextMessageBox* box = buildBox(L"", L"Saved.", nullptr, c.button2, asking, &asking->answer);
        EXPECT_EQ(asking->answer, -1);
        rig.stack->push(box);
        rig.frame();
        ASSERT_EQ(rig.stack->getActive(), box);

        // The input: a key goes down; a touch goes down in the next frame
        // and up in the one after; Enter goes down and up, then its click
        // at the pointer goes down and up.
        ObjectRef<ContextMessageBox> alive(nullptr);
        alive.set(box);
        const float buttonY = box->pButton1->position.y;
        switch (c.input) {
            case SPACE: rig.frame({DIK_SPACE}); break;
            case LEFT_SHIFT: rig.frame({DIK_LSHIFT}); break;
            case ESCAPE: rig.frame({DIK_ESCAPE}); break;
            case JOYSTICK_BACK: rig.frame({DIK_JOYBUTTON0 + 1}); break;
            case TOUCH_ELSEWHERE: rig.clickAt(box, 300, 200); rig.frame(); break;
            case CLICK_FIRST: rig.clickAt(box, box->pButton1->position.x + 60, buttonY); rig.frame(); break;
            case CLICK_SECOND: rig.clickAt(box, box->pButton2->position.x - 60, buttonY); rig.frame(); break;
            case ENTER_ON_FIRST:
                ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_KEYS;
                rig.pointAt(box, box->pButton1->position.x, buttonY);
                rig.frame({DIK_RETURN});
                rig.frame();
                rig.frame();
                break;
        }
        rig.frame();
        rig.frame();
        EXPECT_EQ(alive.get() == nullptr, c.bCloses);
        EXPECT_EQ(rig.stack->getActive(), c.bCloses ? static_cast<Context*>(asking) : box);
        EXPECT_EQ(asking->answer, c.answer);
    }
}

// A box that clears nothing draws the screen beneath it first; one that
// clears the screen does not.
TEST(MessageBox, DrawsTheScreenBeneathUnlessItClears) {
    MenuRig rig;
    for (const uint32_t clearColor : {0u, 0xFF000000u}) {
        SCOPED_TRACE(clearColor);
        auto* asking = new AskingScreen();
        rig.stack->push(asking);
        ContextMessageBox* box = buildBox(L"", L"Saved.", nullptr, nullptr);
        box->clearColor = clearColor;
        rig.stack->push(box);
        rig.frame();
        rig.stack->renderContents();
        EXPECT_EQ(asking->renders, clearColor == 0 ? 1 : 0);
        rig.stack->deleteAllChildren();
    }
}

// The chime plays when the box first shows, not when a box above it closes.
TEST(MessageBox, ChimesOnTheFirstActivationOnly) {
    GameRig game;
    addFrameTexture(*game.resources, game.shipPictures, L"mousePointer", 1);
    Sound* bling = game.addSound(L"bling");
    ContextManager stack;
    auto* asking = new AskingScreen();
    stack.push(asking);
    stack.tickContext(0, 0);
    EXPECT_EQ(game.soundStarts(bling), 0);

    ContextMessageBox* box = buildBox(L"", L"Saved.", nullptr, nullptr);
    ContextMessageBox* above = nullptr;
    struct Step {
        const char* what;
        std::function<void()> action;
        int plays;
    };
    const Step steps[] = {
        {"box shown", [&] { stack.push(box); }, 1},
        {"box above shown",
         [&] {
             above = buildBox(L"", L"Above.", nullptr, nullptr);
             stack.push(above);
         },
         2},
        {"box shown again", [&] { above->bCloseRequested = true; }, 2},
        {"next frame", [] {}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        stack.tickContext(0, 0);
        EXPECT_EQ(game.soundStarts(bling), step.plays);
    }
    EXPECT_EQ(stack.getActive(), box);
    const std::vector<float> rates = game.soundRates(bling);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_FLOAT_EQ(rates[0], 1.0f);
    EXPECT_FLOAT_EQ(rates[1], 1.0f);
}
