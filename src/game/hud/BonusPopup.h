#pragma once
// One row of the HUD's bonus list: a title, a value and a tint, on the
// HUD's side of the screen. The HUD owns, places and deletes it.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"

class BonusPopup : public Renderable {
public:
    // Resting position, written by the HUD every tick.
    Vector basePosition{0, 0, 0};
    // The HUD's side, +1 or -1.
    int32_t side;
    std::wstring title;
    std::wstring value;

    // The colour is the popup's tint (renderer order).
    BonusPopup(const std::wstring& title, const std::wstring& value, uint32_t colour, int32_t side);
};
