#pragma once
// A value item over an int in [min, max]: a press near the left or right
// arrow steps the value, and every press clamps it into the range. The
// value is shown as a number between the arrows; an arrow disappears at the
// end of the range it points to. In a right-to-left language the left arrow
// increases the value.
#include <string>

#include "menu/MenuItem.h"

class MenuRange : public MenuItem {
public:
    // Not owned; must outlive the item.
    int* pValue = nullptr;
    int minValue = 0;
    int maxValue = 0;
    int step = 1;

    // 256 wide.
    MenuRange(const std::wstring& caption, const std::wstring& tooltip, int* pValue, int minValue, int maxValue,
              float x, float y, float z, int step);
    ~MenuRange() override = default;

    // A press on the hovered, enabled item: the arrow within 50 units of the
    // pointer steps the value, the value is clamped, then onClick.
    void tick(double time, double delta) override;
    // The item, then the arrows of an enabled item.
    void render() override;
    // Index 0 the left arrow, 1 the right one, in screen coordinates.
    Vector getNavigationPoint(int index) override;
    // The number, centred at the point.
    void renderValue(float x, float y, float z) override;

protected:
    // The current language reads right to left.
    static bool isRightToLeft();
};
