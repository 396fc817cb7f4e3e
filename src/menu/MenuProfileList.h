#pragma once
// The rows of the player list as navigation points, so that keys reach every
// profile's row; it draws nothing. The row geometry lives here for the list
// screen too.
#include "menu/MenuElement.h"

class MenuProfileList : public MenuElement {
public:
    // Row i is centred on y = ROW_TOP_CENTRE - ROW_STEP i; names start at
    // ROW_LEFT and are at most ROW_WIDTH wide.
    static constexpr float ROW_LEFT = -150.0f;
    static constexpr float ROW_WIDTH = 300.0f;
    static constexpr float ROW_TOP_CENTRE = 135.0f;
    static constexpr float ROW_STEP = 30.0f;

    MenuProfileList() = default;
    ~MenuProfileList() override = default;

    static float getRowCentreY(int row) { return ROW_TOP_CENTRE - ROW_STEP * static_cast<float>(row); }

    // The left end of row index on the screen while that many profiles
    // exist, in either reading order; otherwise none.
    Vector getNavigationPoint(int index) override;
};
