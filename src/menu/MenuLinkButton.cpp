#include "menu/MenuLinkButton.h"

#include "app/Global.h"
#include "menu/ContextManager.h"

MenuLinkButton::MenuLinkButton(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : MenuButton(caption_, tooltip_, x, y, z) {}

void MenuLinkButton::onClick() {
    MenuItem::onClick();
    // An empty address ends the menus all the same; the exit step opens nothing then.
    GLOBAL->pendingUrl = address;
    GLOBAL->pContextManager->bMenusEnded = true;
}
