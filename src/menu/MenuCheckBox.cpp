/*
 * Applies the configuration on a click without calling the base onClick; with no application
 * object the click does nothing.
 */
#include "menu/MenuCheckBox.h"

#include "app/Global.h"

MenuCheckBox::MenuCheckBox(const std::wstring& caption_, const std::wstring& tooltip_, bool* pValue_, float x,
                           float y, float z)
    : MenuValueItem(caption_, tooltip_, pValue_, x, y, z) {}

void MenuCheckBox::onClick() {
    if (GLOBAL) GLOBAL->applyConfiguration(-1, -1);
}
