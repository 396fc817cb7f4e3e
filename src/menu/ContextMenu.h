#pragma once
// Base of the menu screens: layout values, a list of the elements that keys
// can reach, and the focus point kept while the screen is covered. For now
// the items react to the pointer only; the key navigation comes later.
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "menu/MenuLayoutDirection.h"

class MenuElement;

class ContextMenu : public Context {
    OQA_DECLARE_CLASS();

public:
    // Layout in menu units: row spacing, edge margins, the side and top lines.
    int rowStep = 50;
    int marginY = 40;
    int marginX = 40;
    int sideLine = 0;
    int topLine = 0;
    // Direction, confirm and joystick back keys are read.
    bool bKeyNavigation = true;
    // When set, addItem lists the elements in that menu instead; not owned,
    // NULL once that menu is deleted.
    ObjectRef<ContextMenu> pNavigationParent{this};
    // Children: one entry per navigable element, in order of addition.
    OqaBase navigationList;
    // Screen point the pointer goes to on activation in key mode.
    Vector focusPoint;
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
    MenuElement* getNavigationItem(int index);

    void onActivate(bool bFirstTime) override;
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double delta) override;
    void renderContents() override;
};
