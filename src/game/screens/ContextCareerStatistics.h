#pragma once
// The current profile's lifetime totals: twelve lines of a label and a
// value, read once when the screen is built.
#include <cstdint>
#include <string>

#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextCareerStatistics : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextCareerStatistics();
    ~ContextCareerStatistics() override = default;

    // The label ends 5 units before the centre line in reading order, the
    // value starts 5 units after it.
    void addLine(const std::wstring& label, const std::wstring& value, float x, float y, float z);

    // The score from its part below a billion and its billions, the part
    // padded to nine digits with separators once there are billions.
    static std::wstring formatCareerScore(int32_t low, int32_t billions);
    // "hh:mm:ss" of the whole seconds; 0 for a time that is no number or
    // negative, hours capped where whole seconds leave 32 bits.
    static std::wstring formatFlightTime(double seconds);
    // "%.2lf%%" of part over whole in single precision; 0 below one in whole.
    static std::wstring formatPercentage(int32_t part, int32_t whole);
};
