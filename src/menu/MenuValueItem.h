#pragma once
// A small box bound to a flag: a press on it toggles the flag and clicks;
// the flag is shown as a tick mark. The flag is read every frame, so a
// screen that changes it sees the box follow at once.
#include <string>

#include "menu/MenuItem.h"

class MenuValueItem : public MenuItem {
public:
    // Not owned; must outlive the item.
    bool* pValue = nullptr;

    // 50 wide, the caption on the leading side.
    MenuValueItem(const std::wstring& caption, const std::wstring& tooltip, bool* pValue, float x, float y, float z);
    ~MenuValueItem() override = default;

    // Toggles on the press of a hovered, enabled box (no pointer ownership:
    // the press itself counts), then onClick.
    void tick(double time, double delta) override;
    // The box, then the tick mark while the flag is set.
    void render() override;
};
