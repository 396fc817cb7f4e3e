/*
 * Performs the plain item click, then asks the active screen to close through a flag instead of
 * closing it inside the click.
 */
#include "menu/MenuBackButton.h"

#include "app/Global.h"
#include "menu/ContextManager.h"

MenuBackButton::MenuBackButton(const std::wstring& caption_, const std::wstring& tooltip_, float x, float y, float z)
    : MenuButton(caption_, tooltip_, x, y, z) {}

void MenuBackButton::onClick() {
    MenuItem::onClick();
    if (Context* active = GLOBAL->pContextManager->getActive()) active->bCloseRequested = true;
}
