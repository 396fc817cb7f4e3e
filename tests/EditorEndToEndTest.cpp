// The level editor end to end on a display of its own, driven by real X
// input: the console opens the water level over the menus; the wheel zooms
// in and out at a point, the middle button pans; F1 lists the classes, a
// helper circle is placed from its class row, inspected, given a radius of
// 80 by typing, snapped to the grid and dragged, given the first sea picture
// by the resource picker (Ctrl+B, "sea"); the level is saved, closed
// and opened again from the user's copy, and the program quits cleanly. The
// saved copy is read back by the program's own level reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/Property.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/gfx/Skin.h"
#include "game/editor/ContextEditor.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/ShotPixels.h"
#include "support/TempHome.h"
#include "support/TestLevel.h"
#include "support/UserDataEngine.h"

namespace {

// The inspector's first row (logical units): its origin, half a row down.
constexpr int EDITOR_ROWS_X = 295;
constexpr int EDITOR_FIRST_ROW_Y = 225;
constexpr int EDITOR_ROW_HEIGHT = 10;
// Where the circle is placed, the pan and the circle's drag (screen units,
// one world unit each at the level's default depth).
constexpr int EDITOR_PLACE_X = -100;
constexpr int EDITOR_PLACE_Y = 0;
constexpr int EDITOR_PAN_X = 48;
constexpr int EDITOR_PAN_Y = 16;
constexpr int EDITOR_DRAG_X = 40;
constexpr int EDITOR_DRAG_Y = -24;

// The program's class list lines in the log, in order: "> index: _hash".
std::vector<std::string> editorLoggedClasses(const std::string& log) {
    std::vector<std::string> names;
    const std::regex line("> [0-9]+: (_[0-9a-f]{8})");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

// The row of a property in an inspector tree: its place among the live
// properties in depth-first order, every container unfolded.
int editorRowOf(const Property* tree, const std::wstring& name) {
    int row = 0;
    std::vector<const BasicLink*> pending(1, tree);
    while (!pending.empty()) {
        const BasicLink* link = pending.back();
        pending.pop_back();
        if (static_cast<const Property*>(link)->name == name) return row;
        ++row;
        std::vector<const BasicLink*> children;
        for (const BasicLink* child = link->firstChild; child; child = child->next)
            if (isLive(child)) children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    return -1;
}

// A level file as the program reads it for editing; null when it does not read.
EditorLevel* editorReadLevel(const std::string& path) {
    const std::string bytes = readFileBytes(path);
    std::wstring reason;
    return LevelFile::read(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), &reason,
                           LevelFile::FOR_EDITING);
}

std::vector<EditorHelperCircle*> editorCircles(EditorLevel* level) {
    std::vector<EditorHelperCircle*> circles;
    for (BasicLink* link = level->collisionList->firstChild; link; link = link->next)
        circles.push_back(static_cast<EditorHelperCircle*>(link));
    return circles;
}

// The first tile the picker shows (the top row's leftmost), with the
// pointer out of the way: a point on its picture. False when none shows.
bool editorFirstTile(EndToEnd& game, int* x, int* y) {
    if (!game.movePointer(395, -235)) return false;
    const std::string shot = game.screenshot();
    if (shot.empty()) return false;
    const EndToEnd::Picture p = EndToEnd::readPicture(shot);
    const uint32_t background = p.at(-399, 239) & 0xFFFFFFu;
    auto differs = [&](int px, int py) {
        const uint32_t c = p.at(px, py) & 0xFFFFFFu;
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs(int((c >> shift) & 0xFF) - int((background >> shift) & 0xFF));
        return d > 60;
    };
    // The top row of pictures, away from the parked pointer.
    int top = -1000;
    for (int py = 239; py > -220 && top == -1000; --py)
        for (int px = -399; px < 380; ++px)
            if (differs(px, py)) {
                top = py;
                break;
            }
    if (top == -1000) return false;
    // Its leftmost picture point within a thumbnail's height of that row.
    for (int px = -399; px < 380; ++px)
        for (int py = top; py > top - 12; --py)
            if (differs(px, py)) {
                *x = px;
                *y = py;
                return true;
            }
    return false;
}


}  // namespace

TEST(EditorEndToEnd, PlaceEditSaveAndReopenAHelperCircle) {
    EndToEnd::Options options;
    // The debug code of the user configuration: the console is there.
    options.extraConfig = "[Oqa]\ndebugCode=40962\n";
    EndToEnd game(options);
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(reachScreen(game, "name entry", showsNameEntry));
    ASSERT_TRUE(game.typeText("Ace")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("Changing profile to 'Ace'...")) << game.report();
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu));

    // The console opens the level; typed while it is open, nothing reaches the menus.
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(game.typeText("editlevel water")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("> Editing level water from ./levels/water.lev.")) << game.report();
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(reachScreen(game, "the level", showsEditorLevel));

    // Zoom in twice and out twice at one point: the camera comes back.
    ASSERT_TRUE(game.movePointer(-200, 0)) << game.report();
    for (int button : {4, 4, 5, 5}) {
        ASSERT_TRUE(game.click(-200, 0, button)) << game.report();
        ASSERT_TRUE(game.waitForFrame()) << game.report();
    }
    EXPECT_FALSE(game.screenshot().empty()) << game.report();
    // Pan with the middle button. A frame sees the button go down before the
    // pointer moves and sees the end of the move before it goes up: a loaded
    // machine's frame may outlast the glide.
    ASSERT_TRUE(game.movePointer(-300, -150)) << game.report();
    ASSERT_TRUE(game.pressButton(2)) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.glidePointer(-300, -150, -300 + EDITOR_PAN_X, -150 + EDITOR_PAN_Y, 4, 0.5)) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.releaseButton(2)) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();

    // F1: the class list; the helper circle's row, then its construct row.
    ASSERT_TRUE(game.pressKey("F1")) << game.report();
    ASSERT_TRUE(game.waitForLog("_5fa261e5")) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();
    const std::vector<std::string> classes = editorLoggedClasses(game.log());
    int circleClass = -1;
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == "_5fa261e5") circleClass = static_cast<int>(i);
    ASSERT_GE(circleClass, 0) << game.report();
    const int classRowY = EDITOR_FIRST_ROW_Y - EDITOR_ROW_HEIGHT * (1 + circleClass);
    ASSERT_TRUE(clickOn(game, EDITOR_ROWS_X, classRowY));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(clickOn(game, EDITOR_ROWS_X + 5, classRowY - EDITOR_ROW_HEIGHT));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    // Ctrl+X with the pointer where the circle goes.
    ASSERT_TRUE(game.movePointer(EDITOR_PLACE_X, EDITOR_PLACE_Y)) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.pressKeys({"Control_L", "x"})) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();

    // The circle inspected; its radius row; 80 typed in.
    int radiusRow = -1;
    {
        UserDataEngine user;
        EditorHelperCircle circle;
        std::unique_ptr<PropertyContainer> tree(circle.makePropertyTree());
        tree->removeFlagged(Property::PROPERTY_CONSTRUCTOR | 0x80);
        radiusRow = editorRowOf(tree.get(), L"circleRadius");
    }
    ASSERT_GT(radiusRow, 0);
    ASSERT_TRUE(clickOn(game, EDITOR_PLACE_X, EDITOR_PLACE_Y));
    ASSERT_TRUE(game.waitForLog("(_5fa261e5)")) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(clickOn(game, EDITOR_ROWS_X, EDITOR_FIRST_ROW_Y - EDITOR_ROW_HEIGHT * radiusRow));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.typeText("80")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();

    // Snapped to the grid, then dragged.
    ASSERT_TRUE(clickOn(game, EDITOR_PLACE_X, EDITOR_PLACE_Y));
    ASSERT_TRUE(game.pressKeys({"Control_L", "g"})) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.movePointer(EDITOR_PLACE_X, EDITOR_PLACE_Y)) << game.report();
    ASSERT_TRUE(game.pressButton()) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.glidePointer(EDITOR_PLACE_X, EDITOR_PLACE_Y, EDITOR_PLACE_X + EDITOR_DRAG_X,
                                  EDITOR_PLACE_Y + EDITOR_DRAG_Y, 4, 0.5))
        << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.releaseButton()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();

    // Ctrl+B on the circle: the picker of its picture; "sea" leaves the sea
    // pictures, found two zoom steps out (they lie below the screen), zoomed
    // in on again and the first of them clicked.
    ASSERT_TRUE(game.movePointer(EDITOR_PLACE_X + EDITOR_DRAG_X, EDITOR_PLACE_Y + EDITOR_DRAG_Y)) << game.report();
    ASSERT_TRUE(game.pressKeys({"Control_L", "b"})) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();
    ASSERT_TRUE(game.typeText("sea")) << game.report();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(game.click(0, 0, 5)) << game.report();
        ASSERT_TRUE(game.waitForFrame()) << game.report();
    }
    int tileX = 0, tileY = 0;
    ASSERT_TRUE(editorFirstTile(game, &tileX, &tileY)) << "no sea picture two steps out";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(game.click(tileX, tileY, 4)) << game.report();
        ASSERT_TRUE(game.waitForFrame()) << game.report();
    }
    ASSERT_TRUE(editorFirstTile(game, &tileX, &tileY)) << "no sea picture zoomed in again";
    ASSERT_TRUE(clickOn(game, tileX, tileY));
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    EXPECT_FALSE(game.screenshot().empty()) << game.report();

    // Saved, closed, opened again from the user's copy: the circle is back.
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(game.typeText("savelevel")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("> Level saved: ")) << game.report();
    ASSERT_TRUE(game.typeText("closelevel")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("> Level closed.")) << game.report();
    ASSERT_TRUE(game.typeText("editlevel water")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    const std::string userCopy = game.userFolder() + "levels/water.lev";
    ASSERT_TRUE(game.waitForLog("> Editing level water from " + userCopy + ".")) << game.report();
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(reachScreen(game, "the level again", showsEditorLevel));
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(game.typeText("closelevel")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("> Level closed.")) << game.report();
    ASSERT_TRUE(game.pressKeys({"Shift_L", "grave"})) << game.report();
    ASSERT_TRUE(reachScreen(game, "main menu", showsMainMenu));
    ASSERT_TRUE(clickOn(game, MENU_BACK_X, MENU_BOTTOM_Y));
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_FALSE(game.logHas("raised to")) << game.report();

    // Read back: one circle more than the data set's, radius 80, on the grid
    // plus the drag, with the UID its class's prototype drew.
    UserDataEngine user;
    LevelPictures pictures;
    pictures.addManifestQuads();
    std::unique_ptr<EditorLevel> original(editorReadLevel(OQA_APP_DIR "/../levels/water.lev"));
    std::unique_ptr<EditorLevel> saved(editorReadLevel(userCopy));
    ASSERT_NE(original, nullptr);
    ASSERT_NE(saved, nullptr);
    const std::vector<EditorHelperCircle*> before = editorCircles(original.get());
    const std::vector<EditorHelperCircle*> after = editorCircles(saved.get());
    ASSERT_EQ(after.size(), before.size() + 1);
    const int32_t uid = original->editor->nextEditorObjectUID + circleClass;
    EditorHelperCircle* placed = nullptr;
    for (EditorHelperCircle* circle : after)
        if (circle->editorObjectUID == uid) placed = circle;
    ASSERT_NE(placed, nullptr) << uid;
    EXPECT_EQ(placed->circleRadius, 80.0f);
    // The drag in world units: the level camera's depth scale.
    const float scale = -saved->editor->editorCamera.z / 400.0f;
    const float x = placed->position.x - static_cast<float>(EDITOR_DRAG_X) * scale;
    const float y = placed->position.y - static_cast<float>(EDITOR_DRAG_Y) * scale;
    EXPECT_EQ(std::fmod(x, 16.0f), 0.0f) << placed->position.x << " at scale " << scale;
    EXPECT_EQ(std::fmod(y, 16.0f), 0.0f) << placed->position.y << " at scale " << scale;
    // The picture the picker gave it.
    ASSERT_NE(placed->pSkin, nullptr);
    EXPECT_EQ(OQA->pResourceManager->getName(placed->pSkin), L"seaweed:0");
}
