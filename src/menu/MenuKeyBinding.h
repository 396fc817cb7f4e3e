#pragma once
// A menu item showing the name of one bound key code; a press on it opens
// the capture box, and the code the box hands back is taken from every other
// binding and stored in this one.
#include <cstdint>
#include <string>

#include "menu/MenuItem.h"

class MenuKeyBinding : public MenuItem {
public:
    // Not owned; a field of the configuration's binding set.
    int32_t* pBinding = nullptr;
    // Written by an open capture box; 0 when nothing was captured.
    int32_t capturedKey = 0;

    MenuKeyBinding(const std::wstring& caption, const std::wstring& tooltip, int32_t* pBinding, float x, float y,
                   float z);
    ~MenuKeyBinding() override = default;

    // The item tick; a pointer press over the item opens the capture box;
    // a captured code above 1 (Escape) is applied.
    void tick(double time, double delta) override;
    // The bound code's key name, drawn as the value items draw their values.
    void renderValue(float x, float y, float z) override;
    // The key name of the bound code; empty for no key or a code outside the table.
    std::wstring getValueText() const;
};
