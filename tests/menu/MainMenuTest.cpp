// The main menu on a screen stack with the application object: its items in
// order and their navigation order, the sides they take in each reading
// direction, the user data saved at each activation, the Yes/No question
// of Escape, Quit, the joysticks' back buttons, key navigation and the
// "Save the World" hook of the game's menu, the website link on the
// configured host, the deliberate crash; and the two screens it opens that
// stand in for their full versions. Last, a frame from the data set,
// read back, saved as a PNG for review and checked where the pieces stand.
#include "menu/ContextMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "fx/TextLabel.h"
#include "game/program/GameContextMain.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "menu/ContextCredits.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextMenuLayer.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuLinkButton.h"
#include "menu/MenuPlayerSelector.h"
#include "menu/TitleLogo.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"
#include "support/MenuRig.h"
#include "support/StandInScreen.h"

namespace {

// A main menu that counts its "Save the World" calls and reports its deletion.
class CountingMain : public ContextMain {
public:
    int starts = 0;
    bool* pDeleted = nullptr;

    explicit CountingMain(bool* deleted = nullptr) : pDeleted(deleted) {}
    ~CountingMain() override {
        if (pDeleted) *pDeleted = true;
    }
    void startGame() override { ++starts; }
};

// The rig with the menus' shared backdrop and layer in the application
// object, and a player, so that the greeting asks for no name.
struct MainMenuRig : MenuRig {
    MainMenuRig() {
        global->menuBackground = new Context();
        global->menuLayer = new Context();
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
    }

    // The screen pushed and made active by one frame.
    template <class Screen>
    Screen* show(Screen* screen) {
        stack->push(screen);
        frame();
        return screen;
    }
    // A touch on the item's centre, and the two frames that see it go down and up.
    void tap(const Context* screen, const MenuItem* item) {
        clickAt(screen, item->position.x, item->position.y);
        frame();
        frame();
    }
    // The mouse, and the pointer with it, on the screen point.
    void mouseAt(const Vector& screen) {
        in().setInputMode(1);
        const Vector window = graphics.screenToViewport(screen.x, screen.y);
        in().setMousePosition(static_cast<int>(window.x), static_cast<int>(window.y));
        in().setPointerPosition(screen.x, screen.y, 0.0f);
    }
    // A frame with these keys down, then the mouse where key navigation
    // warped the pointer, as the system does for a focused window.
    void keyFrame(std::initializer_list<int> keysDown = {}) {
        frame(keysDown);
        const Vector window = graphics.screenToViewport(in().pointer.x, in().pointer.y);
        in().setMousePosition(static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
    }
    // "Saving." lines in the log so far.
    int saves() const {
        const std::string log = user.logged.logText();
        int n = 0;
        for (size_t at = log.find("Saving."); at != std::string::npos; at = log.find("Saving.", at + 1)) ++n;
        return n;
    }
    // One frame with the keyboard read as the program reads it: these keys
    // held, the modifier state made from them by the input service.
    void keyboardFrame(std::initializer_list<int> held) {
        OqaInput& input = in();
        input.bTrackKeyboard = true;
        std::memset(input.liveKeyState, 0, sizeof input.liveKeyState);
        for (int key : held) input.liveKeyState[key] = 1;
        ++engine().frameCount;
        input.update();
        stack->tickContext(0, 0);
    }
};

// The item's class, read through its vtable.
std::string classOf(const OqaBase* object) { return typeid(*object).name(); }

}  // namespace

// Children in order of creation: the logo (a plain child), then the seven
// navigable items, which are also the navigation list in that order.
TEST(MainMenu, ItemsInOrderWithTheirTextsPlacesAndWidths) {
    MainMenuRig rig;
    ContextMain menu;
    EXPECT_TRUE(menu.bDeleteOnClose);
    EXPECT_TRUE(menu.bConfirmEscape);
    EXPECT_TRUE(menu.bCloseOnEscape);
    EXPECT_FALSE(menu.bCloseOnAnyKey);
    EXPECT_TRUE(menu.bShowPointer);
    EXPECT_FALSE(menu.bHideFps);
    EXPECT_EQ(menu.pBefore, rig.global->menuBackground);
    EXPECT_EQ(menu.pAfter, rig.global->menuLayer);
    // The class record is the menu base's: the main menu is not registered.
    EXPECT_EQ(menu.getRuntimeClass(), &ContextMenu::classRecord);

    ASSERT_NE(menu.pTitleLogo, nullptr);
    EXPECT_EQ(menu.firstChild, static_cast<BasicLink*>(menu.pTitleLogo));
    EXPECT_EQ(menu.pTitleLogo->position, Vector(0.0f, 130.0f, 0.0f));
    EXPECT_EQ(menu.pTitleLogo->scale, Vector(0.75f, 0.75f, 1.0f));

    struct Case {
        MenuItem* item;
        const char* type;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float width;
    };
    const Case cases[] = {
        {menu.pStartGameButton, typeid(MenuButton).name(), L"Save the World", L"", {0, -50, 0}, 256},
        {menu.pHighScoresButton, typeid(MenuButton).name(), L"Hall of Fame", L"", {0, -100, 0}, 256},
        {menu.pOptionsButton, typeid(MenuButton).name(), L"Options...", L"", {0, -150, 0}, 256},
        {menu.pCreditsButton, typeid(MenuButton).name(), L"Credits", L"", {0, -200, 0}, 160},
        {menu.pWebsiteButton, typeid(MenuLinkButton).name(), L"Website", L"Visit official website", {305, -200, 0},
         160},
        {menu.pQuitButton, typeid(MenuBackButton).name(), L"\x02  Quit", L"", {-305, -200, 0}, 160},
    };
    ASSERT_EQ(menu.countNavigationItems(), 7);
    EXPECT_EQ(menu.getNavigationItem(0), menu.pPlayerSelector);
    EXPECT_EQ(static_cast<BasicLink*>(menu.pPlayerSelector), menu.pTitleLogo->next);
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << index);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(menu.getNavigationItem(index), c.item);
        EXPECT_EQ(c.item->parent, &menu);
        EXPECT_EQ(classOf(c.item), c.type);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
        EXPECT_EQ(c.item->getFrameWidth(), c.width);
        ++index;
    }
    EXPECT_EQ(menu.pWebsiteButton->address, L"http://web.invalid/?src=QV5demov5.05");
    // Nothing takes the focus: it stays at the middle of the top edge.
    EXPECT_EQ(menu.focusPoint, Vector(400.0f, 480.0f, 0.0f));
}

// Each item mirrors its own x: Website at the bottom left and Quit at the
// bottom right when reading right to left; the column stays in the middle.
TEST(MainMenu, RightToLeftSwapsWebsiteAndQuit) {
    MainMenuRig rig;
    struct Case {
        int rightToLeft;
        float websiteX;
        float quitX;
    };
    const Case cases[] = {{0, 305.0f, -305.0f}, {1, -305.0f, 305.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightToLeft);
        rig.language.rightToLeft = c.rightToLeft;
        ContextMain menu;
        EXPECT_EQ(menu.pWebsiteButton->position, Vector(c.websiteX, -200.0f, 0.0f));
        EXPECT_EQ(menu.pQuitButton->position, Vector(c.quitX, -200.0f, 0.0f));
        EXPECT_EQ(menu.pStartGameButton->position.x, 0.0f);
        EXPECT_EQ(menu.pTitleLogo->position.x, 0.0f);
    }
    rig.language.rightToLeft = 0;
    ContextMenu::layoutDirection.setRightToLeft(0);
}

// Saved on the first activation and on every return from a screen the menu
// opened, never on opening one. Each opened screen is its own class, shows
// the menu background and is deleted when it closes.
TEST(MainMenu, SavesOnEachActivationAndOpensEachScreen) {
    MainMenuRig rig;
    auto* menu = rig.show(new GameContextMain());
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_TRUE(rig.user.logContains("saveUserData(): Saving."));

    struct Case {
        MenuButton* button;
        const char* opened;
    };
    const Case cases[] = {
        {menu->pStartGameButton, typeid(ContextSaveTheWorld).name()},
        {menu->pHighScoresButton, typeid(ContextHallOfFame).name()},
        {menu->pOptionsButton, typeid(ContextOptions).name()},
        {menu->pCreditsButton, typeid(ContextCredits).name()},
    };
    int saves = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        rig.tap(menu, c.button);
        Context* opened = rig.stack->getActive();
        ASSERT_NE(opened, menu);
        EXPECT_EQ(classOf(opened), c.opened);
        EXPECT_EQ(opened->pBefore, rig.global->menuBackground);
        EXPECT_TRUE(opened->bDeleteOnClose);
        EXPECT_EQ(opened->prev, static_cast<BasicLink*>(menu));
        for (int i = 0; i < 5; ++i) rig.frame();
        EXPECT_EQ(rig.saves(), saves);

        ObjectRef<Context> watch(nullptr);
        watch = opened;
        rig.frame({DIK_ESCAPE});
        rig.frame();
        EXPECT_EQ(rig.stack->getActive(), menu);
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_EQ(rig.saves(), ++saves);
    }
}

// Escape asks "Are you sure?": Yes removes and deletes the menu and ends the
// menus, No (or Escape on the box) keeps it.
TEST(MainMenu, EscapeAsksAndOnlyYesEndsTheMenus) {
    struct Case {
        const char* name;
        int answer;  // 0 Yes, 1 No, 2 Escape on the box
        bool bEnded;
    };
    const Case cases[] = {{"Yes", 0, true}, {"No", 1, false}, {"Escape", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuRig rig;
        bool bDeleted = false;
        auto* menu = rig.show(new CountingMain(&bDeleted));
        rig.frame({DIK_ESCAPE});
        rig.frame();
        auto* box = dynamic_cast<ContextMessageBox*>(rig.stack->getActive());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message, L"Are you sure?");
        ASSERT_NE(box->pButton1.get(), nullptr);
        ASSERT_NE(box->pButton2.get(), nullptr);
        EXPECT_EQ(box->pButton1->caption, L"Yes");
        EXPECT_EQ(box->pButton2->caption, L"No");
        if (c.answer == 2) rig.frame({DIK_ESCAPE});
        else rig.tap(box, c.answer == 0 ? box->pButton1.get() : box->pButton2.get());
        for (int i = 0; i < 3; ++i) rig.frame();
        EXPECT_EQ(bDeleted, c.bEnded);
        EXPECT_EQ(rig.stack->bMenusEnded, c.bEnded);
        EXPECT_EQ(rig.stack->getActive(), c.bEnded ? nullptr : menu);
    }
}

// Quit closes at once: no question, the menu deleted, the menus over.
TEST(MainMenu, QuitClosesWithoutAsking) {
    MainMenuRig rig;
    bool bDeleted = false;
    auto* menu = rig.show(new CountingMain(&bDeleted));
    rig.tap(menu, menu->pQuitButton);
    EXPECT_EQ(rig.stack->getActive(), menu);
    rig.frame();
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(rig.stack->getActive(), nullptr);
    EXPECT_TRUE(rig.stack->bMenusEnded);
}

// The joysticks' second buttons close screens that do not ask first; the
// main menu asks, so they do nothing, not even the question.
TEST(MainMenu, SecondJoystickButtonDoesNothing) {
    MainMenuRig rig;
    auto* menu = rig.show(new CountingMain());
    for (int key : {DIK_JOYBUTTON0 + 1, DIK_JOYBUTTON0 + 1 + DIK_JOYSTICKSTRIDE}) {
        SCOPED_TRACE(key);
        rig.frame({key});
        rig.frame();
        rig.frame();
        EXPECT_EQ(rig.stack->getActive(), menu);
        EXPECT_FALSE(menu->bCloseRequested);
        EXPECT_FALSE(rig.stack->bMenusEnded);
    }
}

// In pointer mode, wherever the pointer is, the first Down goes to the
// navigation point below it that scores best.
TEST(MainMenu, FirstDownMovesFromThePointerToTheElementBelow) {
    MainMenuRig rig;
    auto* menu = rig.show(new CountingMain());
    const Vector startGame = menu->pStartGameButton->getNavigationPoint(0);
    const Vector highScores = menu->pHighScoresButton->getNavigationPoint(0);
    const Vector credits = menu->pCreditsButton->getNavigationPoint(0);
    const Vector website = menu->pWebsiteButton->getNavigationPoint(0);
    const Vector quit = menu->pQuitButton->getNavigationPoint(0);
    // A quarter of the 64-high frame below each centre, on the 800 x 480 screen.
    expectNear(startGame, Vector(400.0f, 174.0f, 0.0f));
    expectNear(website, Vector(705.0f, 24.0f, 0.0f));

    struct Case {
        const char* name;
        Vector from;
        Vector to;
    };
    const Case cases[] = {
        {"on Save the World", startGame, highScores},
        {"under the greeting", Vector(400.0f, 200.0f, 0.0f), startGame},
        {"on Credits: nothing lies below", credits, credits},
        {"right of Options", Vector(600.0f, 120.0f, 0.0f), website},
        {"left of Hall of Fame", Vector(150.0f, 140.0f, 0.0f), quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMenu::setMenuNavigationMode(ContextMenu::NAVIGATION_POINTER);
        rig.mouseAt(c.from);
        rig.frame();
        rig.frame();
        rig.frame({DIK_DOWN});
        EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::NAVIGATION_KEYS);
        expectNear(rig.in().pointer, c.to, 0.01f);
        rig.frame();
        rig.frame();
    }
}

// Enter on "Save the World" calls the hook once per press and release,
// however long it is held; the game's menu pushes the career hub from it.
TEST(MainMenu, EnterOnSaveTheWorldStartsTheGameOncePerPressAndRelease) {
    struct Case {
        const char* name;
        std::vector<int> heldFrames;  // frames Enter is held, one entry a press
        int starts;
    };
    const Case cases[] = {
        {"one tap", {1}, 1},
        {"held ten frames", {10}, 1},
        {"three presses", {1, 3, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuRig rig;
        auto* menu = rig.show(new CountingMain());
        rig.mouseAt(Vector(400.0f, 200.0f, 0.0f));
        rig.frame();
        rig.frame();
        rig.keyFrame({DIK_DOWN});
        rig.keyFrame();
        expectNear(rig.in().pointer, menu->pStartGameButton->getNavigationPoint(0), 0.01f);
        for (size_t press = 0; press < c.heldFrames.size(); ++press) {
            // Nothing while held: the click comes with the release.
            for (int i = 0; i < c.heldFrames[press]; ++i) rig.keyFrame({DIK_RETURN});
            EXPECT_EQ(menu->starts, static_cast<int>(press));
            for (int i = 0; i < 3; ++i) rig.keyFrame();
        }
        EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::NAVIGATION_KEYS);
        EXPECT_EQ(menu->starts, c.starts);
        EXPECT_EQ(rig.stack->getActive(), menu);
    }

    MainMenuRig rig;
    auto* menu = rig.show(new GameContextMain());
    menu->startGame();
    rig.frame();
    auto* hub = dynamic_cast<ContextSaveTheWorld*>(rig.stack->getActive());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->prev, static_cast<BasicLink*>(menu));
}

// Website stores its address on the configured host and ends the menus
// after the frame, with the menu still on the stack; nothing is opened.
TEST(MainMenu, WebsiteEndsTheProgramWithTheStoredAddress) {
    struct Case {
        const wchar_t* host;
        const wchar_t* address;
    };
    const Case cases[] = {
        {L"web.invalid", L"http://web.invalid/?src=QV5demov5.05"},
        {L"127.0.0.1:8080", L"http://127.0.0.1:8080/?src=QV5demov5.05"},
    };
    for (const Case& c : cases) {
        MainMenuRig rig;
        rig.engine().webHost = c.host;
        auto* menu = rig.show(new CountingMain());
        EXPECT_EQ(menu->pWebsiteButton->address, c.address);
        EXPECT_FALSE(rig.stack->bMenusEnded);
        rig.tap(menu, menu->pWebsiteButton);
        EXPECT_TRUE(rig.stack->bMenusEnded);
        EXPECT_TRUE(rig.global->haveMenusEnded());
        EXPECT_EQ(rig.global->pendingUrl, c.address);
        EXPECT_EQ(rig.stack->getActive(), menu);
        EXPECT_EQ(menu->starts, 0);
    }
}

// X alone or with one of Ctrl and Alt, or Ctrl and Alt without X: nothing.
TEST(MainMenu, XWithoutBothCtrlAndAltDoesNothing) {
    struct Case {
        const char* name;
        std::initializer_list<int> held;
    };
    const Case cases[] = {
        {"X", {DIK_X}},
        {"Ctrl+X", {DIK_LCONTROL, DIK_X}},
        {"Alt+X", {DIK_RMENU, DIK_X}},
        {"Ctrl+Shift+X", {DIK_RCONTROL, DIK_LSHIFT, DIK_X}},
        {"Ctrl+Alt", {DIK_LCONTROL, DIK_LMENU}},
    };
    MainMenuRig rig;
    auto* menu = rig.show(new CountingMain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.keyboardFrame(c.held);
        rig.keyboardFrame({});
        EXPECT_EQ(rig.stack->getActive(), menu);
    }
}

TEST(MainMenuDeathTest, CtrlAltXIsTheFatalCrashRequested) {
    const char* report = "Error: Crash requested\\.\n Function: tickContents\\(\\)\n File: ContextMain\n Line: 73";
    for (std::initializer_list<int> held :
         {std::initializer_list<int>{DIK_LCONTROL, DIK_LMENU, DIK_X}, {DIK_RCONTROL, DIK_RMENU, DIK_X}}) {
        MainMenuRig rig;
        rig.show(new CountingMain());
        rig.keyboardFrame({*held.begin(), *(held.begin() + 1)});
        EXPECT_FATAL(rig.keyboardFrame(held), report);
    }
}

// A screen that stands in for its full version: the title
// in the large font on the top line, the back button in the bottom-left
// corner, 160 wide, which closes and deletes the screen.
TEST(MainMenu, StandInScreensHaveTheirTitleAndBackButton) {
    MainMenuRig rig;
    rig.show(new CountingMain());
    struct Case {
        const char* name;
        ContextMenu* (*make)();
        const wchar_t* title;
        const wchar_t* back;
        // The hall of fame lists OK, then More options....
        int navigationItems;
    };
    const Case cases[] = {
        {"hall of fame", []() -> ContextMenu* { return new ContextHallOfFame(); }, L"Hall of Fame", L"OK", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextMenu* screen = rig.show(c.make());
        EXPECT_EQ(screen->countNavigationItems(), c.navigationItems);
        EXPECT_NE(dynamic_cast<MenuBackButton*>(screen->getNavigationItem(0)), nullptr);
        MenuBackButton* back = expectStandInScreen(screen, *rig.global, c.title, c.back);
        ASSERT_NE(back, nullptr);

        ObjectRef<Context> watch(nullptr);
        watch = screen;
        rig.tap(screen, back);
        rig.frame();
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_NE(rig.stack->getActive(), nullptr);
    }
}

// The main menu drawn from the data set over the menu background, the mouse
// resting on "Save the World": the title logo above, the column of four
// buttons, Website and Quit in the bottom corners, the pointer.
TEST(MainMenuFrame, LogoButtonsAndCornersOverTheBackground) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    rig.global->menuBackground = new ContextMenuBackground();
    rig.global->menuLayer = new ContextMenuLayer();
    rig.global->profiles.addProfile(L"Ace");
    rig.global->profiles.setCurrentProfile(0);
    auto* menu = new ContextMain();
    rig.stack->push(menu);
    // Two seconds with the mouse on "Save the World": world (0, -50).
    rig.frames(40, 400.0f, 190.0f);
    ASSERT_EQ(rig.stack->getActive(), menu);
    EXPECT_TRUE(menu->pStartGameButton->bHovered);
    const GraphicsScene::Snapshot frame = rig.draw("main-menu.png");

    // The title's warm letters, three quarters of their size, around (0, 130).
    auto warm = [](uint32_t c) { return redOf(c) > 180 && blueOf(c) < 120; };
    EXPECT_GT(countSnapshotPixels(frame, -100, 100, 100, 160, warm), 800) << "title logo";
    // Below it only a few yellow stars.
    EXPECT_LT(countSnapshotPixels(frame, -400, -240, 400, 60, warm), 40) << "nothing warm below the logo";
    // The four buttons of the column, each a frame with its caption.
    for (int y : {-50, -100, -150, -200}) {
        SCOPED_TRACE(y);
        EXPECT_GT(litMenuPixels(frame, -70, y - 15, 70, y + 15), 1000);
    }
    // The column is 256 wide above Credits, 160 at Credits.
    EXPECT_GT(litMenuPixels(frame, -126, -110, -100, -90), 100) << "Hall of Fame's left end";
    EXPECT_LT(litMenuPixels(frame, -126, -210, -100, -190), 50) << "Credits is narrower";
    // Website bottom right, Quit bottom left, nothing between them and the column.
    EXPECT_GT(litMenuPixels(frame, 240, -215, 370, -185), 1000) << "Website";
    EXPECT_GT(litMenuPixels(frame, -370, -215, -240, -185), 1000) << "Quit";
    EXPECT_LT(whiteMenuPixels(frame, 140, -120, 220, -60), 40) << "only stars between the column and the corner";
    // The hovered caption is white, the others light blue.
    EXPECT_GT(whiteMenuPixels(frame, -60, -60, 60, -40), 150) << "Save the World";
    EXPECT_LT(whiteMenuPixels(frame, -60, -110, 60, -90), 20) << "Hall of Fame";
}
