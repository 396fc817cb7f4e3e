// Two headless frames of a menu screen drawn from the generated data set: a
// title, a panel, a hovered button, a disabled one and a choice mark; then a
// Yes/No box over it with the screen still visible beneath. Each frame is
// read back, saved as a PNG for review and checked where the pieces stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Global.h"
#include "fx/TextLabel.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuPanel.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

// A screen as the settings screens build theirs: a title on the top line, a
// panel behind a column of buttons, the middle one disabled, and a row of
// three choice buttons of which the second is chosen.
class SampleMenu : public ContextMenu {
public:
    int32_t choice = 1;
    MenuButton* top = nullptr;
    MenuButton* disabled = nullptr;

    SampleMenu() {
        bDeleteOnClose = true;
        appendChild(new TextLabel(L"Sample Menu", GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f,
                                  static_cast<float>(topLine), 0.0f));
        appendChild(new MenuPanel(L"Panel", false, 0.0f, -20.0f, 0.0f, 600.0f, 320.0f));
        top = new MenuButton(L"Hovered", L"The tooltip of the hovered button", 0.0f, 60.0f, 0.0f);
        addItem(top, true);
        disabled = new MenuButton(L"Disabled", L"", 0.0f, 0.0f, 0.0f);
        disabled->bItemDisabled = true;
        addItem(disabled, false);
        for (int i = 0; i < 3; ++i)
            addItem(new MenuChoiceButton(L"Choice", L"", &choice, i, -200.0f + 150.0f * i, -80.0f, 0.0f), false);
    }
};

// An empty screen, for what a box shows over nothing.
class EmptyMenu : public ContextMenu {
public:
    EmptyMenu() { bDeleteOnClose = true; }
};

// Inside a Yes/No box's panel, where the box draws nothing of its own:
// the band between its message and its buttons, and the strips beside them
// (left, bottom, right, top). Beneath lie the sample's disabled button and
// the edges of its first and last choice boxes.
struct BoxArea {
    int left, bottom, right, top;
};
constexpr BoxArea BOX_BLANK_AREAS[] = {{-190, -12, 190, 30}, {-190, -80, -140, 80}, {140, -80, 190, 80}};

// Pushes an "Are you sure?" box with Yes and No and lets it settle.
void pushYesNoBox(MenuFrameRig& rig) {
    auto* box = new ContextMessageBox();
    box->message = L"Are you sure?";
    box->button1Caption = L"Yes";
    box->button2Caption = L"No";
    box->build();
    rig.stack->push(box);
    rig.frames(2, 10.0f, 10.0f);
}

// The Yes/No box drawn over the sample screen or an empty one: the pixels
// of its blank areas.
std::vector<uint32_t> yesNoBoxOver(bool bSampleBeneath, const char* png) {
    MenuFrameRig rig;
    rig.stack->push(bSampleBeneath ? static_cast<ContextMenu*>(new SampleMenu()) : new EmptyMenu());
    rig.frames(10, 400.0f, 292.0f);
    pushYesNoBox(rig);
    const GraphicsScene::Snapshot frame = rig.draw(png);
    std::vector<uint32_t> blank;
    for (const BoxArea& a : BOX_BLANK_AREAS)
        for (int y = a.bottom; y < a.top; ++y)
            for (int x = a.left; x < a.right; ++x) blank.push_back(frame.pixelAt(x, y));
    return blank;
}

}  // namespace

TEST(MenuFrame, ScreenWithPanelButtonsAndChoicesThenAYesNoBoxOverIt) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    auto* menu = new SampleMenu();
    rig.stack->push(menu);
    // The mouse rests on the top button (world (0, 60) is screen (400, 300))
    // for half a second: full highlight.
    rig.frames(10, 400.0f, 292.0f);
    ASSERT_TRUE(menu->top->bHovered);
    EXPECT_EQ(menu->top->hoverFade, 1.0);

    const GraphicsScene::Snapshot screen = rig.draw("menu-screen-frame.png");
    // The title's white ink on the top line, nothing above the screen's panel elsewhere.
    EXPECT_GT(whiteMenuPixels(screen, -120, 180, 120, 220), 40) << "title";
    // The panel's border runs along its left edge (x -300) and its top (y 140).
    EXPECT_GT(litMenuPixels(screen, -305, -100, -290, 60), 60) << "panel's left border";
    EXPECT_GT(litMenuPixels(screen, -200, 128, 200, 145), 100) << "panel's top border";
    // The hovered button is brighter than the disabled one below it.
    const int hovered = whiteMenuPixels(screen, -128, 35, 128, 85);
    const int greyed = whiteMenuPixels(screen, -128, -25, 128, 25);
    EXPECT_GT(hovered, 100) << "hovered button's white caption and highlight";
    EXPECT_LT(greyed, hovered / 4) << "disabled button";
    // The tooltip stands on the bottom edge.
    EXPECT_GT(whiteMenuPixels(screen, -200, -238, 200, -222), 30) << "tooltip";
    // Only the chosen box (x -50) carries the sky-blue tick mark; the
    // boxes' borders lie outside the squares looked at.
    auto skyBlue = [](uint32_t c) { return blueOf(c) > 200 && greenOf(c) > 120; };
    const int marks[3] = {countSnapshotPixels(screen, -212, -92, -188, -68, skyBlue),
                          countSnapshotPixels(screen, -62, -92, -38, -68, skyBlue),
                          countSnapshotPixels(screen, 88, -92, 112, -68, skyBlue)};
    EXPECT_GT(marks[1], 10);
    EXPECT_LT(marks[0], marks[1] / 3);
    EXPECT_LT(marks[2], marks[1] / 3);

    // A Yes/No box over the screen.
    pushYesNoBox(rig);
    const GraphicsScene::Snapshot boxed = rig.draw("menu-message-box-frame.png");
    // The screen beneath is still drawn: its title stands above the box.
    EXPECT_GT(whiteMenuPixels(boxed, -120, 180, 120, 220), 40) << "title beneath the box";
    // The box's Yes and No buttons (x -85 and 85) have their captions.
    EXPECT_GT(litMenuPixels(boxed, -150, -80, -20, -10), 200) << "Yes";
    EXPECT_GT(litMenuPixels(boxed, 20, -80, 150, -10), 200) << "No";
}

// Nothing of the screen under a message box can be read through its panel:
// where the box draws nothing of its own, the box over the sample screen and
// the box over an empty one differ by a trace at most.
TEST(MenuFrame, AMessageBoxHidesTheScreenUnderItsPanel) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    const std::vector<uint32_t> over = yesNoBoxOver(true, "menu-box-over-screen.png");
    const std::vector<uint32_t> alone = yesNoBoxOver(false, "menu-box-over-nothing.png");
    ASSERT_EQ(over.size(), alone.size());
    int most = 0;
    for (size_t i = 0; i < over.size(); ++i) {
        const uint32_t a = over[i], b = alone[i];
        most = std::max({most, std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                         std::abs(blueOf(a) - blueOf(b))});
    }
    EXPECT_LE(most, 16);
}
