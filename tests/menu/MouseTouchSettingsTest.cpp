// The mouse settings keep the three firing buttons a permutation, silently;
// the touchscreen settings (pushed by the test: no button opens them) show
// the description of each current choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/FontQuad.h"
#include "fx/TextBlockLabel.h"
#include "fx/TextLabel.h"
#include "menu/ContextMouseSettings.h"
#include "menu/ContextTouchscreenSettings.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuMouseButtonChoice.h"
#include "support/ControlsScreenRig.h"
#include "support/MenuScreenRig.h"

namespace {

// Supplies the background that the mouse screen takes as its pBefore, so it has to be set before
// the screen is made. Tests compare what the items show with what the configuration holds, which
// buttons() reads directly.
struct MouseRig : MenuScreenRig {
    MouseRig() { global->menuBackground = new Context(); }
    // The frame after the push lets the stack take the screen in before a test taps on it. The
    // screen is deleted when it closes, so the returned pointer is good only while it stays open.
    ContextMouseSettings* show() {
        auto* screen = new ContextMouseSettings();
        stack->push(screen);
        frame();
        return screen;
    }
    // Indexed by action in the order of the items; the value is the button: 0 left, 1 right, 2
    // middle. {1, 0, 2} is therefore primary fire on the right and satellite fire on the left.
    std::vector<int> buttons() const {
        const int32_t* b = global->config.mouseButtons;
        return {b[0], b[1], b[2]};
    }
};

// The blocks of the description holder, each as its lines' texts.
std::vector<std::vector<std::wstring>> descriptions(const ContextTouchscreenSettings& screen) {
    std::vector<std::vector<std::wstring>> blocks;
    for (BasicLink* b = screen.pDescriptionHolder->firstChild; b; b = b->next) {
        // Blocks that are no longer live can still be linked in the holder; counting them would
        // mix old descriptions with the current ones.
        if (!isLive(b)) continue;
        std::vector<std::wstring> lines;
        // The cast is unchecked: it relies on a block holding nothing but TextLabels.
        for (BasicLink* l = b->firstChild; l; l = l->next) lines.push_back(static_cast<TextLabel*>(l)->text);
        blocks.push_back(lines);
    }
    return blocks;
}

}  // namespace

TEST(MouseSettings, ThreeChoicesInOrder) {
    MouseRig rig;
    ContextMouseSettings screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Mouse");
    const wchar_t* captions[] = {L"Primary fire", L"Satellite fire", L"Missile"};
    const wchar_t* shown[] = {L"Left-click", L"Right-click", L"Middle-click"};
    // The three choices and the back button, which comes last at index 3.
    ASSERT_EQ(screen.countNavigationItems(), 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        MenuMouseButtonChoice* item = screen.pButtonItems[i];
        EXPECT_EQ(screen.getNavigationItem(i), item);
        EXPECT_EQ(item->caption, captions[i]);
        EXPECT_EQ(item->tooltip, L"Select which mouse button to use");
        // From the top: y 50, 0 and -50.
        EXPECT_EQ(item->position, Vector(0.0f, 50.0f - 50.0f * static_cast<float>(i), 0.0f));
        EXPECT_EQ(item->getFrameWidth(), 192.0f);
        // The item points straight into the configuration, so a choice is stored as it is made,
        // with no step to apply it.
        EXPECT_EQ(item->pValue, &rig.global->config.mouseButtons[i]);
        EXPECT_EQ(item->getValueText(), shown[i]);
    }
    EXPECT_EQ(screen.getNavigationItem(3), screen.pBackButton);
}

// A button another action uses goes to that action in exchange; no click
// sound plays and no click is reported.
TEST(MouseSettings, ChoicesStayAPermutationSilently) {
    struct Case {
        const char* name;
        int item;
        float arrow;
        std::vector<int> after;
        std::vector<std::wstring> shown;
    };
    // The arrows stand 72 either side of an item's centre: +72 raises the value, -72 lowers it.
    // Raising primary fire from 0 to 1 takes the button of satellite fire, which gets the 0 in
    // return: {1, 0, 2}. The last two rows press beyond an end, where the value stays put instead
    // of wrapping round.
    const Case cases[] = {
        {"fire to right", 0, 72, {1, 0, 2}, {L"Right-click", L"Left-click", L"Middle-click"}},
        {"missile middle to right", 2, -72, {0, 2, 1}, {L"Left-click", L"Middle-click", L"Right-click"}},
        {"decrease at left", 0, -72, {0, 1, 2}, {L"Left-click", L"Right-click", L"Middle-click"}},
        {"increase at middle", 2, 72, {0, 1, 2}, {L"Left-click", L"Right-click", L"Middle-click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so that each starts from {0, 1, 2} and not from the exchange
        // before it.
        MouseRig rig;
        ContextMouseSettings* screen = rig.show();
        MenuMouseButtonChoice* item = screen->pButtonItems[c.item];
        rig.tap(item->position.x + c.arrow, item->position.y);
        EXPECT_EQ(rig.buttons(), c.after);
        // All three items are compared, because an exchange also changes one that was not tapped.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screen->pButtonItems[i]->getValueText(), c.shown[static_cast<size_t>(i)]);
        EXPECT_EQ(rig.clicksPlayed(), 0);
        EXPECT_FALSE(item->takeClicked());
        EXPECT_EQ(rig.stack->getActive(), screen);
    }
}

TEST(TouchscreenSettings, ItemsAndDescriptionsOfTheDefaults) {
    ControlsScreenRig rig;
    ContextTouchscreenSettings screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Touchscreen");
    struct Case {
        MenuTextChoice* item;
        const wchar_t* caption;
        float y;
        int max;
        const wchar_t* shown;
    };
    // The max is the highest value, not the number of choices: a max of 1 means two choices, 3
    // means four.
    const Case cases[] = {
        {screen.pControlMethodItem, L"Control method", 125, 1, L"Drag"},
        {screen.pFiringModeItem, L"Firing mode", 0, 3, L"Automatic"},
        {screen.pSensitivityItem, L"Dragging sensitivity", -125, 4, L"Standard"},
    };
    ASSERT_EQ(screen.countNavigationItems(), 4);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.getNavigationItem(i), c.item);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, L"");
        EXPECT_EQ(c.item->position, Vector(0, c.y, 0));
        EXPECT_EQ(c.item->getFrameWidth(), 256.0f);
        EXPECT_EQ(c.item->maxValue, c.max);
        EXPECT_EQ(c.item->getValueText(), c.shown);
    }
    EXPECT_EQ(screen.getNavigationItem(3), screen.pBackButton);
    // Two blocks for three items: the control method and the firing mode have a description, the
    // sensitivity has none.
    EXPECT_EQ(descriptions(screen),
              (std::vector<std::vector<std::wstring>>{
                  {L"Your spaceship mimics your dragging motions,", L"but doesn't follow your finger."},
                  {L"Touching the screen automatically fires.", L"Fire faster by tapping manually."}}));
}

// A '|' breaks the description into two lines centred on x 0, the first at
// the block's y (95 above, -30 below).
TEST(TouchscreenSettings, TwoCentredLinesFromTheirTopLine) {
    ControlsScreenRig rig;
    ContextTouchscreenSettings screen;
    const float tops[] = {95.0f, -30.0f};
    int index = 0;
    for (BasicLink* b = screen.pDescriptionHolder->firstChild; b; b = b->next, ++index) {
        SCOPED_TRACE(index);
        auto* block = static_cast<TextBlockLabel*>(b);
        ASSERT_EQ(block->getChildCount(), 2u);
        EXPECT_EQ(block->position, Vector(0.0f, tops[index], 0.0f));
        // Expected height of the next line in the holder's coordinates. A label's own y counts
        // from its block, so the first line stands at 0 within it and each later one a raw font
        // height lower.
        float y = tops[index];
        for (BasicLink* l = block->firstChild; l; l = l->next) {
            auto* line = static_cast<TextLabel*>(l);
            float width = 0.0f, height = 0.0f;
            line->font->measureText(line->text, false, nullptr, &width, &height);
            // A width of 0 would let a label at x 0 pass the centring check below without proving
            // anything.
            ASSERT_GT(width, 0.0f);
            EXPECT_EQ(line->font, rig.global->fontSmall);
            EXPECT_EQ(line->color, 0xFFFFFFFFu);
            EXPECT_EQ(line->bShadow, 0);
            // Centred means that the left edge is half the measured width left of 0, to within one
            // unit.
            EXPECT_NEAR(line->position.x, -width / 2, 1.0f);
            EXPECT_EQ(block->position.y + line->position.y, y);
            y -= static_cast<float>(line->font->fontHeightRaw);
        }
    }
    // Catches a missing block, which the loop alone would pass over.
    EXPECT_EQ(index, 2);
}

// The descriptions follow the two choices at once; the dragging sensitivity
// leaves them as they are.
TEST(TouchscreenSettings, DescriptionsFollowTheChoices) {
    ControlsScreenRig rig;
    auto* screen = rig.show(new ContextTouchscreenSettings());
    // Clicks at an offset from the item's centre, then runs two frames so that the touch goes down
    // and comes up again. The items are 256 wide here, which puts the arrows at 104, 24 in from
    // the edge, as 72 is for the mouse items of 192.
    auto press = [&](const MenuItem* item, float arrow) {
        rig.clickAt(screen, item->position.x + arrow, item->position.y);
        rig.frame();
        rig.frame();
    };
    press(screen->pControlMethodItem, -104);
    EXPECT_EQ(rig.config().touchControlMethod, 0);
    std::vector<std::vector<std::wstring>> shown = descriptions(*screen);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::wstring>{L"Your spaceship follows your finger on the screen."}));

    // Three presses bring the firing mode to 3, its highest value.
    for (int i = 0; i < 3; ++i) press(screen->pFiringModeItem, 104);
    EXPECT_EQ(rig.config().touchFiringMethod, 3);
    shown = descriptions(*screen);
    ASSERT_EQ(shown.size(), 2u);
    // The text for the control method has to survive a change of the other choice.
    EXPECT_EQ(shown[0], (std::vector<std::wstring>{L"Your spaceship follows your finger on the screen."}));
    EXPECT_EQ(shown[1], (std::vector<std::wstring>{L"Touch the screen with a second finger to fire.",
                                                   L"Fire faster by tapping manually."}));

    // Keeping the first block's address shows that the blocks were not rebuilt; equal texts alone
    // could not tell that.
    const BasicLink* before = screen->pDescriptionHolder->firstChild;
    press(screen->pSensitivityItem, 104);
    // Proves that the press landed, so the unchanged descriptions are not down to a click that
    // missed.
    EXPECT_EQ(rig.config().touchDragSensitivity, 2);
    EXPECT_EQ(screen->pDescriptionHolder->firstChild, before);
    EXPECT_EQ(descriptions(*screen), shown);
}
