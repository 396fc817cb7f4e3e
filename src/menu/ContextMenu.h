#pragma once
// Base of the menu screens: layout values, a list of the elements that keys
// can reach, and the focus point kept while the screen is covered. Items
// react to the pointer only; key navigation moves the pointer onto their
// navigation points and clicks there.
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "menu/MenuLayoutDirection.h"

class MenuBackButton;
class MenuElement;
class TextLabel;

class ContextMenu : public Context {
    OQA_DECLARE_CLASS();

public:
    // Directions of the spatial search; NEAREST scores by distance alone.
    enum { DIRECTION_UP = 0, DIRECTION_DOWN = 1, DIRECTION_LEFT = 2, DIRECTION_RIGHT = 3, DIRECTION_NEAREST = 4 };

    // Layout in menu units: row spacing, edge margins, the side and top lines.
    int rowStep = 50;
    int marginY = 40;
    int marginX = 40;
    int sideLine = 0;
    int topLine = 0;
    // Direction, confirm and joystick back keys are read.
    bool bKeyNavigation = true;
    // Clear: of those keys only the joystick back buttons act.
    bool bKeyNavigationMoves = true;
    // When set, addItem lists the elements in that menu instead; not owned,
    // NULL once that menu is deleted.
    ObjectRef<ContextMenu> pNavigationParent{this};
    // Children: one entry per navigable element, in order of addition.
    OqaBase navigationList;
    // Screen point the pointer goes to on activation in key mode.
    Vector focusPoint;
    // A confirm key went down while this screen was active; only a release
    // that follows such a press clicks.
    bool bConfirmPressed = false;

    // Shared by every menu screen: 1 pointer mode, 2 key mode, and the
    // engine frame of the last change (-1 before any).
    enum { NAVIGATION_POINTER = 1, NAVIGATION_KEYS = 2 };
    static int menuNavigationMode;
    static int menuNavigationModeFrame;
    // The reading direction's layout, refilled by every menu screen's
    // constructor from the current language.
    static MenuLayoutDirection layoutDirection;

    // Logs and stamps a change of the shared navigation mode.
    static void setMenuNavigationMode(int mode);
    // The logical screen's size (800 x 480 without a graphics service).
    static int menuScreenWidth();
    static int menuScreenHeight();

    ContextMenu();
    ~ContextMenu() override;

    // Adopts the element as a child and lists it for navigation; makeFocus
    // moves the focus point onto its first navigation point.
    void addItem(MenuElement* element, bool makeFocus);
    // Lists the element in this screen's own list only.
    void addNavigationItem(MenuElement* element);
    void setNavigationParent(ContextMenu* menu);
    // The live elements of the navigation list, in order.
    int countNavigationItems();
    // Deletes the entries whose elements are gone.
    void pruneNavigationList();
    MenuElement* getNavigationItem(int index);

    // The best navigation point from the screen point in the direction, or
    // the point itself when no element lies that way. Entries of dead
    // elements leave the list on the way.
    Vector findNavigationTarget(int direction, const Vector& from);
    // Above 0 for a candidate: for the four directions the cosine of the
    // angle to the direction over the distance, times 256 (0 within 4 units);
    // for NEAREST 256 over the distance.
    static float scoreNavigationPoint(int direction, const Vector& from, const Vector& to);
    // The mouse mode, and the pointer on the screen point with no motion.
    static void movePointerTo(const Vector& point);
    // A contact at the pointer that items take as a click.
    static void clickAtPointer();

    // The screen title every menu screen shares: fontLarge, opaque white,
    // centred on (0, topLine), a plain child.
    TextLabel* addTitle(const std::wstring& text);
    // The bottom-left back button, 160 wide, added without the focus.
    MenuBackButton* addBackButton(const std::wstring& caption);

    void onInputModeChange() override;
    void onActivate(bool bFirstTime) override;
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double delta) override;
    void renderContents() override;

private:
    class NavigationEntry;

    // Calls visit with each listed element that is alive and shown; deletes
    // the entries of dead elements once the walk is past them.
    template <class Visit>
    void walkNavigationList(Visit visit);
    // The direction keys, the confirm latch and click, and the back keys.
    void navigateByKeys();
};
