// Key navigation of the menu screens on the 800 x 480 logical screen: the
// spatial search and its score, the key table of the keyboard and both
// joysticks (the first one a virtual SDL device read through the input
// service), the frames a mode change blocks, the confirm latch across
// screens, the focus kept while covered, the back keys, the touch mode, the
// reading direction, dead entries and the markers drawn in debug builds.
#include "menu/ContextMenu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "menu/ContextManager.h"
#include "menu/MenuElement.h"
#include "support/ExpectVector.h"
#include "support/GraphicsScene.h"
#include "support/LogicalScreen.h"
#include "support/LoggedEngine.h"

namespace {

const char* const NAV_RIG_KEYS_ONLY = "[OqaInput]\nbTrackJoystick=No\n";
const char* const NAV_RIG_WITH_JOYSTICKS = "[OqaInput]\n";

// An element whose navigation points are screen points given by the test.
class NavPointsElement : public MenuElement {
public:
    std::vector<Vector> points;

    explicit NavPointsElement(std::vector<Vector> p) : points(std::move(p)) {}
    Vector getNavigationPoint(int index) override {
        if (index < 0 || index >= static_cast<int>(points.size())) return Vector(-1.0f, -1.0f, -1.0f);
        return points[static_cast<size_t>(index)];
    }
};

// A navigable element at a world point of its screen.
MenuElement* navItemAt(float x, float y) {
    auto* element = new MenuElement();
    element->bNavigable = true;
    element->position = Vector(x, y, 0.0f);
    return element;
}

// An 800 x 480 logical screen shown in a window of that size, the input
// service in mouse mode, English, and a menu screen built on them; the shared
// navigation state starts in pointer mode.
struct MenuNavRig {
    LoggedEngine logged;
    LogicalScreenServices screen;
    std::unique_ptr<Language> language;
    std::unique_ptr<ContextMenu> menu;

    explicit MenuNavRig(const char* config = NAV_RIG_KEYS_ONLY) : screen(logged.engine, 800, 480, config) {
        screen.graphics->viewport = PixelRect{.left = 0, .top = 0, .bottom = 480, .right = 800};
        language = std::make_unique<Language>();
        logged.engine.pLanguage = language.get();
        language->setLanguage(0);
        ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
        ContextMenu::menuNavigationModeFrame = -1;
        ContextMenu::layoutDirection.setRightToLeft(0);
        logged.engine.frameCount = 100;
        in().inputMode = 1;
        menu = std::make_unique<ContextMenu>();
    }
    ~MenuNavRig() {
        menu.reset();
        ContextMenu::layoutDirection.setRightToLeft(0);
        logged.engine.pLanguage = nullptr;
        language.reset();
    }
    MenuNavRig(const MenuNavRig&) = delete;
    MenuNavRig& operator=(const MenuNavRig&) = delete;

    OqaInput& in() { return *screen.input; }

    // World (0, -50), (0, -100), (0, -150): screen (400, 190), (400, 140), (400, 90).
    static std::vector<MenuElement*> addColumn(ContextMenu& screenMenu) {
        std::vector<MenuElement*> items;
        for (float y : {-50.0f, -100.0f, -150.0f}) {
            items.push_back(navItemAt(0.0f, y));
            screenMenu.addItem(items.back(), false);
        }
        return items;
    }

    // The system pointer where a warp to the virtual pointer puts it.
    void followWarp() {
        if (in().inputMode != 1) return;
        const Vector window = screen.graphics->screenToViewport(in().pointer.x, in().pointer.y);
        in().setMousePosition(static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
    }
    // The pointer on the screen point, with the mouse under it.
    void pointAt(float x, float y) {
        in().pointer = Vector(x, y, 0.0f);
        followWarp();
    }
    // Moves the mouse by screen units (y up) before the next frame.
    void moveMouse(int dx, int dy) { in().setMousePosition(in().mouseX + dx, in().mouseY - dy); }

    // One engine frame with exactly these keys held (see step).
    void frame(const std::vector<int>& held = {}, Context* root = nullptr) {
        memset(in().liveKeyState, 0, sizeof in().liveKeyState);
        for (int key : held) in().liveKeyState[key] = 1;
        step(root);
    }
    // One engine frame on the keys as the input service's events left them:
    // the frame counter, the service's update, the root's tick, then the
    // system pointer follows.
    void step(Context* root = nullptr) {
        ++logged.engine.frameCount;
        in().update();
        (root ? root : menu.get())->tickContext(0.0, 0.0);
        followWarp();
    }
    // A click made at the pointer and not yet gone.
    bool clickPending() { return in().findPointerByTag(-1) != nullptr; }
};

}  // namespace

// The column from the pointer on one of its items; a press moves at once and
// turns key mode on, whether or not something lies that way.
TEST(MenuNavigation, DirectionKeysStepToTheBestItemOfTheColumn) {
    MenuNavRig rig;
    MenuNavRig::addColumn(*rig.menu);
    // Off the column's rows: the camera puts the items a hair above their
    // rows, and a point on the pointer's row would count as above it.
    rig.menu->addItem(navItemAt(200.0f, -60.0f), false);  // screen (600, 180)
    struct Case {
        const char* what;
        Vector from;
        std::vector<int> keys;
        Vector expected;
    };
    const Case cases[] = {
        {"down reaches the next, not the last", {400, 190}, {DIK_DOWN}, {400, 140}},
        {"nothing above stays", {400, 190}, {DIK_UP}, {400, 190}},
        {"up from the second", {400, 140}, {DIK_UP}, {400, 190}},
        {"nothing below the last", {400, 90}, {DIK_DOWN}, {400, 90}},
        {"right", {400, 190}, {DIK_RIGHT}, {600, 180}},
        {"down and right move as right", {400, 190}, {DIK_DOWN, DIK_RIGHT}, {600, 180}},
        {"left", {600, 180}, {DIK_LEFT}, {400, 190}},
        // (400, 90) lies nearer the axis than (400, 140).
        {"down from aside", {600, 180}, {DIK_DOWN}, {400, 90}},
        {"a pointer off every item", {420, 300}, {DIK_DOWN}, {400, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.pointAt(c.from.x, c.from.y);
        rig.frame({});
        rig.frame(c.keys);
        expectNear(rig.in().pointer, c.expected);
        EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::NAVIGATION_KEYS);
        EXPECT_EQ(rig.in().inputMode, 1);
        EXPECT_FALSE(rig.clickPending());
        EXPECT_FALSE(rig.menu->bCloseRequested);
    }
}

// Every key of the table, the second joystick's written into the key state.
TEST(MenuNavigation, EveryDirectionKeyOfTheTable) {
    MenuNavRig rig;
    MenuNavRig::addColumn(*rig.menu);
    rig.menu->addItem(navItemAt(-200.0f, -100.0f), false);  // screen (200, 140)
    rig.menu->addItem(navItemAt(200.0f, -100.0f), false);   // screen (600, 140)
    struct Case {
        int key;
        Vector expected;
    };
    const Case cases[] = {
        {200, {400, 190}}, {256, {400, 190}}, {304, {400, 190}}, {208, {400, 90}}, {257, {400, 90}},
        {305, {400, 90}},  {203, {200, 140}}, {258, {200, 140}}, {306, {200, 140}}, {205, {600, 140}},
        {259, {600, 140}}, {307, {600, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        rig.pointAt(400, 140);
        rig.frame({});
        rig.frame({c.key});
        expectNear(rig.in().pointer, c.expected);
    }
}

TEST(MenuNavigation, ScoreIsTheCosineOverTheDistance) {
    struct Case {
        int direction;
        Vector from;
        Vector to;
        float expected;
    };
    const Case cases[] = {
        {ContextMenu::DIRECTION_DOWN, {400, 190}, {400, 140}, 5.12f},
        {ContextMenu::DIRECTION_UP, {400, 190}, {400, 140}, -5.12f},
        {ContextMenu::DIRECTION_LEFT, {400, 190}, {300, 190}, 2.56f},
        {ContextMenu::DIRECTION_RIGHT, {400, 190}, {400, 140}, 0.0f},
        // The cosine 0.8 in single precision: 0.4096 rounds up, not down.
        {ContextMenu::DIRECTION_DOWN, {700, 450}, {400, 50}, 0.409600019f},
        {ContextMenu::DIRECTION_DOWN, {700, 450}, {400, 51}, 0.409886032f},
        // Within 4 units no direction scores; at 4 it does.
        {ContextMenu::DIRECTION_RIGHT, {400, 190}, {403, 190}, 0.0f},
        {ContextMenu::DIRECTION_RIGHT, {400, 190}, {404, 190}, 64.0f},
        {ContextMenu::DIRECTION_NEAREST, {400, 190}, {403, 190}, 85.3333359f},
        {ContextMenu::DIRECTION_NEAREST, {400, 190}, {400.5f, 190}, 256.0f},
        {ContextMenu::DIRECTION_NEAREST, {400, 190}, {400, 190}, 256.0f},
        // The depth counts in the distance.
        {ContextMenu::DIRECTION_NEAREST, {0, 0, 0}, {0, 0, 8}, 32.0f},
        {ContextMenu::DIRECTION_DOWN, {400, 190, 0}, {400, 150, 30}, 4.096f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " to " << c.to.x << ", " << c.to.y);
        EXPECT_EQ(ContextMenu::scoreNavigationPoint(c.direction, c.from, c.to), c.expected);
    }
}

// Ties, the screen's edges, hidden elements and the nearest search.
TEST(MenuNavigation, SearchRules) {
    MenuNavRig rig;
    struct Element {
        std::vector<Vector> points;
        bool bHidden = false;
    };
    struct Case {
        const char* what;
        std::vector<Element> elements;
        Vector from;
        int direction;
        Vector expected;
    };
    const int UP = ContextMenu::DIRECTION_UP, DOWN = ContextMenu::DIRECTION_DOWN;
    const int LEFT = ContextMenu::DIRECTION_LEFT, RIGHT = ContextMenu::DIRECTION_RIGHT;
    const int NEAREST = ContextMenu::DIRECTION_NEAREST;
    const Case cases[] = {
        {"a tie keeps the earlier element", {{{{450, 140}}}, {{{350, 140}}}}, {400, 190}, DOWN, {450, 140}},
        {"the same tie added the other way", {{{{350, 140}}}, {{{450, 140}}}}, {400, 190}, DOWN, {350, 140}},
        {"a tie inside an element keeps the lower index", {{{{450, 140}, {350, 140}}}}, {400, 190}, DOWN, {450, 140}},
        {"y = 0 is below the screen", {{{{400, 0}}}, {{{430, 1}}}}, {400, 90}, DOWN, {430, 1}},
        {"x = W is right of the screen", {{{{800, 190}}}, {{{799, 100}}}}, {600, 190}, RIGHT, {799, 100}},
        {"x < 0 is left of the screen", {{{{-1, 190}}}}, {100, 190}, LEFT, {100, 190}},
        {"x = 0 is on the screen", {{{{0, 190}}}}, {100, 190}, LEFT, {0, 190}},
        {"y = H is on the screen", {{{{400, 480}}}}, {400, 190}, UP, {400, 480}},
        {"y > H is above the screen", {{{{400, 481}}}}, {400, 190}, UP, {400, 190}},
        {"a hidden element is passed over", {{{{400, 170}}, true}, {{{400, 100}}}}, {400, 190}, DOWN, {400, 100}},
        {"the point under the pointer is no step", {{{{400, 187}}}, {{{400, 100}}}}, {400, 190}, DOWN, {400, 100}},
        {"four units away is a step", {{{{400, 186}}}, {{{400, 100}}}}, {400, 190}, DOWN, {400, 186}},
        {"nothing that way", {{{{400, 140}}}}, {400, 190}, UP, {400, 190}},
        {"nearest", {{{{500, 190}}}, {{{400, 100}}}}, {420, 170}, NEAREST, {400, 100}},
        {"nearest within one unit ties", {{{{400.5f, 190}}}, {{{400, 190.5f}}}}, {400, 190}, NEAREST, {400.5f, 190}},
        {"nearest finds the point under the pointer", {{{{400, 100}}}, {{{401, 190}}}}, {400, 190}, NEAREST,
         {401, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextMenu menu;
        for (const Element& e : c.elements) {
            auto* element = new NavPointsElement(e.points);
            element->bHidden = e.bHidden;
            menu.addItem(element, false);
        }
        expectNear(menu.findNavigationTarget(c.direction, c.from), c.expected);
    }
}

TEST(MenuNavigation, KeysWaitOutTheFrameOfAModeChangeAndTheNext) {
    MenuNavRig rig;
    MenuNavRig::addColumn(*rig.menu);
    rig.menu->addItem(navItemAt(0.0f, -200.0f), false);  // screen (400, 40)
    rig.pointAt(400, 190);
    rig.frame();
    const int changed = rig.logged.engine.frameCount + 1;

    // Each press is a new one: the previous key is up again.
    rig.frame({DIK_DOWN});
    expectNear(rig.in().pointer, {400, 140});
    EXPECT_EQ(ContextMenu::menuNavigationModeFrame, changed);
    rig.frame({DIK_JOYDOWN});
    expectNear(rig.in().pointer, {400, 140});
    rig.frame({DIK_JOYDOWN + DIK_JOYSTICKSTRIDE});
    expectNear(rig.in().pointer, {400, 90});
    // Already in key mode: the very next frame moves.
    rig.frame({DIK_DOWN});
    expectNear(rig.in().pointer, {400, 40});
    EXPECT_EQ(ContextMenu::menuNavigationModeFrame, changed);
}

// The motion of the frame decides: more than 2 units give the pointer back.
TEST(MenuNavigation, MouseMotionBeyondTwoUnitsEndsKeyMode) {
    struct Case {
        int dx, dy, wheel;
        int expectedMode;
    };
    const Case cases[] = {
        {2, 0, 0, 2}, {0, -2, 0, 2}, {0, 0, 2, 2}, {1, 1, 0, 2}, {2, 1, 0, 1}, {0, 3, 0, 1}, {0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << ", " << c.wheel);
        MenuNavRig rig;
        MenuNavRig::addColumn(*rig.menu);
        rig.pointAt(400, 190);
        rig.frame({DIK_DOWN});
        ASSERT_EQ(ContextMenu::menuNavigationMode, 2);
        rig.frame();
        EXPECT_EQ(ContextMenu::menuNavigationMode, 2);
        rig.moveMouse(c.dx, c.dy);
        rig.in().addMouseWheel(c.wheel);
        rig.frame();
        EXPECT_EQ(ContextMenu::menuNavigationMode, c.expectedMode);
    }
}

TEST(MenuNavigation, ConfirmClicksOnAReleaseAfterAPressOnThisScreen) {
    struct Case {
        int key;
        bool bActivatedBetween;
        bool bClicks;
    };
    const Case cases[] = {
        {DIK_RETURN, false, true},  {DIK_JOYBUTTON0, false, true}, {DIK_JOYBUTTON0 + DIK_JOYSTICKSTRIDE, false, true},
        {DIK_RETURN, true, false},  {DIK_SPACE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.bActivatedBetween ? " activated between" : ""));
        MenuNavRig rig;
        MenuNavRig::addColumn(*rig.menu);
        rig.pointAt(400, 140);
        rig.frame();
        rig.frame({c.key});
        EXPECT_FALSE(rig.clickPending());
        // Covered and uncovered while the key is held.
        if (c.bActivatedBetween) rig.menu->onActivate(false);
        rig.frame();
        EXPECT_EQ(rig.clickPending(), c.bClicks);
        if (!c.bClicks) continue;
        // A contact at the pointer (window point) that goes down in the next frame.
        const TouchPoint* click = rig.in().findPointerByTag(-1);
        expectNear(click->position, {400, 340});
        EXPECT_EQ(click->downFrame, rig.logged.engine.frameCount + 1);
        EXPECT_EQ(ContextMenu::menuNavigationMode, 2);
    }
}

// Through the screen stack: the screen beneath keeps where the pointer was,
// and a confirm press never clicks on a screen activated before its release.
TEST(MenuNavigation, CoveredScreensKeepTheirFocusAndTheirLatch) {
    MenuNavRig rig;
    ContextManager stack;
    auto* below = new ContextMenu();
    below->bDeleteOnClose = true;
    MenuNavRig::addColumn(*below);
    stack.push(below);
    rig.frame({}, &stack);
    rig.pointAt(400, 190);
    rig.frame({}, &stack);
    rig.frame({DIK_DOWN}, &stack);
    expectNear(rig.in().pointer, {400, 140});
    rig.frame({}, &stack);

    // Covered: the pointer goes to the new screen's element nearest the top middle.
    auto* cover = new ContextMenu();
    cover->bDeleteOnClose = true;
    cover->addItem(navItemAt(200.0f, 100.0f), false);  // screen (600, 340)
    cover->addItem(navItemAt(-200.0f, -100.0f), false);  // screen (200, 140)
    stack.push(cover);
    rig.frame({}, &stack);
    expectNear(rig.in().pointer, {600, 340});
    expectNear(below->focusPoint, {400, 140});

    // Uncovered: back on the second item, not the one nearest the top.
    cover->bCloseRequested = true;
    rig.frame({}, &stack);
    EXPECT_EQ(stack.getActive(), below);
    expectNear(rig.in().pointer, {400, 140});

    // Enter goes down here, a screen covers this one, Enter comes up there: no click.
    rig.frame({}, &stack);
    rig.frame({DIK_RETURN}, &stack);
    EXPECT_TRUE(below->bConfirmPressed);
    auto* second = new ContextMenu();
    second->bDeleteOnClose = true;
    second->addItem(navItemAt(0.0f, 0.0f), false);
    stack.push(second);
    rig.frame({DIK_RETURN}, &stack);
    rig.frame({}, &stack);
    EXPECT_FALSE(rig.clickPending());

    // Pressed there, released after this screen came back: its old press was forgotten.
    rig.frame({}, &stack);
    rig.frame({DIK_RETURN}, &stack);
    EXPECT_TRUE(second->bConfirmPressed);
    second->bCloseRequested = true;
    rig.frame({DIK_RETURN}, &stack);
    EXPECT_EQ(stack.getActive(), below);
    EXPECT_FALSE(below->bConfirmPressed);
    rig.frame({}, &stack);
    EXPECT_FALSE(rig.clickPending());

    // Pressed and released here: a click.
    rig.frame({}, &stack);
    rig.frame({DIK_RETURN}, &stack);
    rig.frame({}, &stack);
    EXPECT_TRUE(rig.clickPending());
}

TEST(MenuNavigation, SecondJoystickButtonClosesUnlessTheScreenAsksFirst) {
    struct Case {
        int key;
        bool bCloseOnEscape;
        bool bConfirmEscape;
        bool bKeyNavigation;
        bool bCloses;
    };
    const Case cases[] = {
        {DIK_JOYBUTTON0 + 1, true, false, true, true},
        {DIK_JOYBUTTON0 + 1 + DIK_JOYSTICKSTRIDE, true, false, true, true},
        {DIK_JOYBUTTON0 + 1, true, true, true, false},
        {DIK_JOYBUTTON0 + 1 + DIK_JOYSTICKSTRIDE, true, true, true, false},
        {DIK_JOYBUTTON0 + 1, false, false, true, false},
        {DIK_JOYBUTTON0 + 1, true, false, false, false},
        // Escape belongs to the screen stack, the third button to nobody.
        {DIK_ESCAPE, true, false, true, false},
        {DIK_JOYBUTTON0 + 2, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MenuNavRig rig;
        rig.menu->bCloseOnEscape = c.bCloseOnEscape;
        rig.menu->bConfirmEscape = c.bConfirmEscape;
        rig.menu->bKeyNavigation = c.bKeyNavigation;
        rig.frame();
        rig.frame({c.key});
        EXPECT_EQ(rig.menu->bCloseRequested, c.bCloses);
        // The back keys move nothing and leave the mode alone.
        EXPECT_EQ(ContextMenu::menuNavigationMode, 1);
    }
}

TEST(MenuNavigation, TouchModeGivesThePointerBackAndLogsTheChanges) {
    MenuNavRig rig;
    MenuNavRig::addColumn(*rig.menu);
    rig.pointAt(400, 190);
    rig.frame({DIK_DOWN});
    ASSERT_EQ(ContextMenu::menuNavigationMode, 2);
    // The input service tells every live object.
    rig.in().setInputMode(2);
    EXPECT_EQ(ContextMenu::menuNavigationMode, 1);
    EXPECT_EQ(ContextMenu::menuNavigationModeFrame, rig.logged.engine.frameCount);
    rig.in().setInputMode(1);
    EXPECT_EQ(ContextMenu::menuNavigationMode, 1);

    const std::string log = rig.logged.logText();
    auto count = [&log](const std::string& line) {
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("setMenuNavigationMode(): Setting menu navigation mode to 2"), 1) << log;
    EXPECT_EQ(count("setMenuNavigationMode(): Setting menu navigation mode to 1"), 1) << log;
}

TEST(MenuNavigation, ActivationPlacesThePointer) {
    struct Case {
        const char* what;
        int inputMode;
        int navigationMode;
        bool bFocusOnLast;
        Vector expected;
    };
    const Case cases[] = {
        {"touch: the middle of the top edge", 2, 1, false, {400, 480}},
        {"mouse: where it is", 1, 1, false, {123, 45}},
        {"keys: the item nearest the top middle", 1, 2, false, {400, 190}},
        {"keys: the focus item", 1, 2, true, {400, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuNavRig rig;
        // The column, the last one made the focus when asked.
        for (int i = 1; i <= 3; ++i) rig.menu->addItem(navItemAt(0.0f, -50.0f * float(i)), c.bFocusOnLast && i == 3);
        rig.in().inputMode = c.inputMode;
        ContextMenu::menuNavigationMode = c.navigationMode;
        rig.in().pointer = Vector(123, 45, 0);
        rig.menu->onActivate(true);
        expectNear(rig.in().pointer, c.expected);
        EXPECT_FALSE(rig.menu->bConfirmPressed);
    }
}

TEST(MenuNavigation, RightToLeftMirrorsLayoutsButNotKeys) {
    MenuNavRig rig;
    rig.language->rightToLeft = 1;
    ContextMenu mirrored;
    EXPECT_EQ(ContextMenu::layoutDirection.layoutSign, -1);
    EXPECT_EQ(ContextMenu::layoutDirection.layoutSignF, -1.0f);
    EXPECT_EQ(ContextMenu::layoutDirection.captionLeading, 6);
    EXPECT_EQ(ContextMenu::layoutDirection.alignLeading, 8);
    mirrored.addItem(navItemAt(-100.0f, 0.0f), false);  // screen (300, 240)
    mirrored.addItem(navItemAt(100.0f, 0.0f), false);   // screen (500, 240)
    expectNear(mirrored.findNavigationTarget(ContextMenu::DIRECTION_LEFT, {400, 240}), {300, 240});
    expectNear(mirrored.findNavigationTarget(ContextMenu::DIRECTION_RIGHT, {400, 240}), {500, 240});

    rig.language->rightToLeft = 0;
    ContextMenu plain;
    EXPECT_EQ(ContextMenu::layoutDirection.layoutSign, 1);
    EXPECT_EQ(ContextMenu::layoutDirection.captionLeading, 4);
}

TEST(MenuNavigation, ADeletedItemLeavesTheListAtTheNextSearch) {
    MenuNavRig rig;
    std::vector<MenuElement*> items = MenuNavRig::addColumn(*rig.menu);
    delete items[1];
    EXPECT_EQ(rig.menu->navigationList.getChildCount(), 3u);
    EXPECT_EQ(rig.menu->countNavigationItems(), 2);
    rig.pointAt(400, 190);
    rig.frame({DIK_DOWN});
    expectNear(rig.in().pointer, {400, 90});
    EXPECT_EQ(rig.menu->navigationList.getChildCount(), 2u);
    EXPECT_EQ(rig.menu->getNavigationItem(1), items[2]);
}

// The first joystick through SDL: a virtual device opened by the input
// service, its stick, hat and buttons read as the key codes 256 to 259, 272
// and 273.
TEST(MenuNavigation, FirstJoystickThroughSdl) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        GTEST_SKIP() << "SDL's joystick subsystem is unavailable: " << SDL_GetError();
    struct JoystickScope {
        int device = -1;
        ~JoystickScope() {
            if (device >= 0) SDL_JoystickDetachVirtual(device);
            while (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    } scope;
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a joystick is attached: the virtual one would not be the first";
    scope.device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 1);
    if (scope.device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    {
        MenuNavRig rig(NAV_RIG_WITH_JOYSTICKS);
        ASSERT_EQ(rig.in().joystickCount, 1);
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(rig.in().instanceId[0]);
        ASSERT_NE(stick, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MenuNavRig::addColumn(*rig.menu);
        rig.menu->addItem(navItemAt(200.0f, -100.0f), false);  // screen (600, 140)
        rig.pointAt(400, 190);
        rig.frame();

        // The device's state, its events handed to the input service, then a frame.
        auto joystickFrame = [&](int axisX, int axisY, int hat, bool button0, bool button1) {
            SDL_JoystickSetVirtualAxis(stick, 0, static_cast<Sint16>(axisX));
            SDL_JoystickSetVirtualAxis(stick, 1, static_cast<Sint16>(axisY));
            SDL_JoystickSetVirtualHat(stick, 0, static_cast<Uint8>(hat));
            SDL_JoystickSetVirtualButton(stick, 0, button0 ? 1 : 0);
            SDL_JoystickSetVirtualButton(stick, 1, button1 ? 1 : 0);
            SDL_JoystickUpdate();
            SDL_Event event;
            while (SDL_PollEvent(&event)) rig.in().processEvent(event);
            rig.step();
        };
        struct Step {
            const char* what;
            int axisX, axisY, hat;
            bool button0, button1;
            Vector expected;
        };
        // A step, then a release, so that each step is a new press.
        const Step steps[] = {
            {"stick down", 0, 32767, 0, false, false, {400, 140}},
            {"stick right", 32767, 0, 0, false, false, {600, 140}},
            {"stick left", -32768, 0, 0, false, false, {400, 140}},
            {"hat up", 0, 0, SDL_HAT_UP, false, false, {400, 190}},
            {"hat down", 0, 0, SDL_HAT_DOWN, false, false, {400, 140}},
            {"a small tilt is no press", 0, 12000, 0, false, false, {400, 140}},
            {"button 1 goes down", 0, 0, 0, true, false, {400, 140}},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            joystickFrame(s.axisX, s.axisY, s.hat, s.button0, s.button1);
            expectNear(rig.in().pointer, s.expected);
            if (s.button0) break;
            joystickFrame(0, 0, SDL_HAT_CENTERED, false, false);
        }
        EXPECT_EQ(ContextMenu::menuNavigationMode, 2);
        EXPECT_FALSE(rig.clickPending());
        // Its release clicks at the pointer.
        joystickFrame(0, 0, SDL_HAT_CENTERED, false, false);
        EXPECT_TRUE(rig.clickPending());
        EXPECT_FALSE(rig.menu->bCloseRequested);
        joystickFrame(0, 0, SDL_HAT_CENTERED, false, true);
        EXPECT_TRUE(rig.menu->bCloseRequested);
    }
}

// Debug builds draw a square around every navigation point: black, and in
// key mode magenta every other fifth of a second.
TEST(MenuNavigationDevice, MarkersAroundTheNavigationPoints) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    ContextMenu menu;
    // Screen (400.5, 240.5) is world (0.5, 0.5): the square's edges run along
    // pixel centres, its left edge through window column 395.
    menu.addItem(new NavPointsElement({{400.5f, 240.5f}}), false);
    auto* hidden = new NavPointsElement({{200.5f, 240.5f}});
    hidden->bHidden = true;
    menu.addItem(hidden, false);
    struct Case {
        bool bReleaseMode;
        int navigationMode;
        double time;
        uint32_t expected;
    };
    const uint32_t WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u, MAGENTA = 0xFFFF00FFu;
    const Case cases[] = {
        {false, 1, 0.3, BLACK}, {false, 2, 0.3, MAGENTA}, {false, 2, 0.5, BLACK},
        {false, 2, 0.7, MAGENTA}, {true, 2, 0.3, WHITE},
    };
    const int savedMode = ContextMenu::menuNavigationMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bReleaseMode << " " << c.navigationMode << " " << c.time);
        OQA->bReleaseMode = c.bReleaseMode;
        ContextMenu::menuNavigationMode = c.navigationMode;
        menu.time = c.time;
        scene.beginFrame(WHITE);
        menu.render();
        EXPECT_TRUE(sameColour(pixelAt(395, 240), c.expected));
        EXPECT_TRUE(sameColour(pixelAt(405, 245), c.expected));
        EXPECT_TRUE(sameColour(pixelAt(400, 240), WHITE));
        // Not the hidden element's.
        EXPECT_TRUE(sameColour(pixelAt(195, 240), WHITE));
    }
    ContextMenu::menuNavigationMode = savedMode;
}
