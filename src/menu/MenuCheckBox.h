#pragma once
// A value box whose change takes effect at once: a press toggles the flag
// and hands the configuration to the engine's services. It makes no sound
// and is never reported as clicked.
#include <string>

#include "menu/MenuValueItem.h"

class MenuCheckBox : public MenuValueItem {
public:
    MenuCheckBox(const std::wstring& caption, const std::wstring& tooltip, bool* pValue, float x, float y, float z);
    ~MenuCheckBox() override = default;

    // Applies the configuration, keeping the video mode; no click.
    void onClick() override;
};
