#pragma once
// A small box bound to a flag: a press on it toggles the flag and applies
// the configuration. It is never reported as clicked.
#include "menu/MenuItem.h"

class MenuCheckBox : public MenuItem {
public:
    // Not owned.
    bool* pValue = nullptr;

    MenuCheckBox(const std::wstring& caption, const std::wstring& tooltip, bool* pValue, float x, float y, float z);
    ~MenuCheckBox() override = default;

    void tick(double time, double delta) override;
    // The tick mark when the flag is set.
    void render() override;
    // Applies the configuration; no click flag.
    void onClick() override;
};
