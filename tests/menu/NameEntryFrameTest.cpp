// The name entry drawn from the generated data set over a screen beneath
// it: with the keyboard's typed name (mouse and keys), then rebuilt for touch
// with the on-screen keyboard; and an edit box with its text. Each frame is
// read back, saved as a PNG for review and checked where its elements stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/Global.h"
#include "fx/TextLabel.h"
#include "menu/ContextMenu.h"
#include "menu/ContextNameEntry.h"
#include "menu/MenuButton.h"
#include "menu/MenuEditBox.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

namespace {

// What the name entry covers: a title on the top line.
class NameEntryOpener : public ContextMenu {
public:
    NameEntryOpener() {
        bDeleteOnClose = true;
        appendChild(new TextLabel(L"Opener", GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f, static_cast<float>(topLine), 0.0f));
    }
};

// A screen with one edit box of its own width.
class EditBoxScreen : public ContextMenu {
public:
    std::wstring keyword = L"Keyword 7";
    MenuEditBox* box = nullptr;
    EditBoxScreen() {
        bDeleteOnClose = true;
        box = new MenuEditBox(L"Game", L"", &keyword, 31, 0.0f, 0.0f, 0.0f, 300);
        addItem(box, false);
    }
};

// Frames in which the code points are typed, the mouse in the corner.
void typeIntoFrames(MenuFrameRig& rig, const std::wstring& text) {
    for (wchar_t c : text) {
        rig.input->typedChar = static_cast<int>(c);
        rig.frames(1, 10.0f, 10.0f);
        rig.input->typedChar = 0;
    }
}

// Pixels brighter than the opaque fill of the dialog's panel (about 68 in
// red, green and blue together): borders, letters and highlights.
int brighterThanPanel(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 100; });
}

}  // namespace

TEST(NameEntryFrame, TypedNameThenTheOnScreenKeyboardOverTheOpener) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    rig.input->setInputMode(1);
    rig.stack->push(new NameEntryOpener());
    rig.frames(2, 10.0f, 10.0f);
    auto* entry = new ContextNameEntry(false);
    rig.stack->push(entry);
    rig.frames(2, 10.0f, 10.0f);
    typeIntoFrames(rig, L"Ace");
    // 0.35 s: the cursor shows (8 t even).
    rig.frames(1, 10.0f, 10.0f);
    ASSERT_EQ(entry->name, L"Ace");
    ASSERT_EQ(entry->pNameLabel->text, L"Ace_");
    ASSERT_FALSE(entry->pOkButton->bItemDisabled);

    const GraphicsScene::Snapshot keys = rig.draw("name-entry-keys-frame.png");
    // The opener's title above the panel.
    EXPECT_GT(whiteMenuPixels(keys, -80, 180, 80, 225), 40) << "opener's title";
    // The panel (640 x 256): its left border, and its title 30 below its top edge.
    EXPECT_GT(litMenuPixels(keys, -325, -100, -310, 100), 60) << "panel's left border";
    EXPECT_GT(litMenuPixels(keys, -80, 88, 80, 108), 150) << "panel's title";
    // The name and its cursor hang from y 50, centred on x 0: white ink on
    // both sides of the middle, none far out.
    EXPECT_GT(whiteMenuPixels(keys, -70, 0, 0, 50), 200) << "name, left half";
    EXPECT_GT(whiteMenuPixels(keys, 0, 0, 70, 50), 200) << "name and cursor, right half";
    EXPECT_EQ(whiteMenuPixels(keys, -300, 0, -80, 50) + whiteMenuPixels(keys, 80, 0, 300, 50), 0) << "name's ends";
    // OK, 160 wide at y -80; nothing of a keyboard between it and the name.
    EXPECT_GT(litMenuPixels(keys, -70, -100, 70, -60), 400) << "OK";
    EXPECT_EQ(brighterThanPanel(keys, -270, -45, -170, 20) + brighterThanPanel(keys, 170, -45, 270, 20), 0) << "no keys";

    // Touch: rebuilt with the keyboard, the name kept.
    rig.input->setInputMode(2);
    rig.frames(2, 10.0f, 10.0f);
    ASSERT_EQ(entry->name, L"Ace");
    const GraphicsScene::Snapshot touch = rig.draw("name-entry-touch-frame.png");
    // The taller panel covers the opener's title: its fill, none of the title's white.
    EXPECT_GT(litMenuPixels(touch, -80, 180, 80, 225), 200) << "opener's title";
    EXPECT_EQ(whiteMenuPixels(touch, -80, 180, 80, 225), 0) << "opener's title, covered";
    // The taller panel's left border, the name hanging from y 150.
    EXPECT_GT(litMenuPixels(touch, -325, -150, -310, 150), 100) << "panel's left border";
    EXPECT_GT(whiteMenuPixels(touch, -70, 100, 70, 150), 300) << "name";
    // Keys 72 wide: a (-222, 50), g (222, 50), v (-222, -100), backspace (222, -100);
    // each framed, with its letter.
    for (const auto& [x, y] : {std::pair{-222, 50}, std::pair{222, 50}, std::pair{-222, -100}, std::pair{222, -100}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_GT(litMenuPixels(touch, x - 30, y - 20, x + 30, y + 20), 600) << "key";
    }
    // The gap between two keys of a row (a ends at -186, b starts at -184) stays narrow.
    EXPECT_LT(brighterThanPanel(touch, -186, 40, -184, 60), 40) << "gap";
    // OK at y -150.
    EXPECT_GT(litMenuPixels(touch, -70, -170, 70, -130), 400) << "OK";
}

TEST(NameEntryFrame, AnEditBoxWithItsTextCentred) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    auto* screen = new EditBoxScreen();
    rig.stack->push(screen);
    // The mouse on the box, clear of its text: active; "Keyword 7" plus "8".
    rig.frames(2, 280.0f, 220.0f);
    rig.input->typedChar = '8';
    rig.frames(1, 280.0f, 220.0f);
    rig.input->typedChar = 0;
    rig.frames(1, 280.0f, 220.0f);
    ASSERT_EQ(screen->keyword, L"Keyword 78");
    const GraphicsScene::Snapshot frame = rig.draw("edit-box-frame.png");
    // The frame 300 wide: lit at both ends, dark beyond.
    EXPECT_GT(litMenuPixels(frame, -150, -20, -135, 20), 100) << "left end";
    EXPECT_GT(litMenuPixels(frame, 135, -20, 150, 20), 100) << "right end";
    EXPECT_EQ(litMenuPixels(frame, 160, -40, 250, 40), 0) << "beyond the right end";
    // The text in the hover colour, on both sides of the middle.
    EXPECT_GT(whiteMenuPixels(frame, -70, -10, 0, 10), 20) << "text, left half";
    EXPECT_GT(whiteMenuPixels(frame, 0, -10, 70, 10), 20) << "text, right half";
}
