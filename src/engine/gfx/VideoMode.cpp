/*
 * Finds a familiar aspect ratio for a screen size and prints it after the size. Without a match
 * the aspect keeps the size itself, which tells getDescription to leave the ratio out.
 */
#include "engine/gfx/VideoMode.h"

#include <cmath>

#include "platform/WideText.h"

namespace {

struct AspectLabel {
    double ratio;
    int x, y;
};

// Rounded ratios, matched within the tolerance: 1.33 and 1.77, not 4/3 and 16/9.
constexpr AspectLabel ASPECT_LABELS[] = {
    {1.25, 5, 4}, {1.33, 4, 3}, {1.5, 3, 2}, {1.6, 16, 10}, {1.66, 5, 3}, {1.77, 16, 9},
};
// 1366 x 768 gives about 1.779, within 0.01 of 1.77, so it counts as 16:9. The table's ratios lie
// further apart than twice this, so at most one matches.
constexpr float ASPECT_TOLERANCE = 0.01f;

}  // namespace

VideoMode::VideoMode(int width_, int height_) : width(width_), height(height_), aspectX(width_), aspectY(height_) {
    if (height <= 0) return;
    const float r = static_cast<float>(width) / static_cast<float>(height);
    for (const AspectLabel& label : ASPECT_LABELS) {
        if (std::fabs(static_cast<double>(r) - label.ratio) < static_cast<double>(ASPECT_TOLERANCE)) {
            aspectX = label.x;
            aspectY = label.y;
            return;
        }
    }
    // Whole-number ratios missing from the table: 2400 x 800 becomes 3:1.
    const int q = width / height;
    if (std::fabs(r - static_cast<float>(q)) < ASPECT_TOLERANCE) {
        aspectX = q;
        aspectY = 1;
    }
}

std::wstring VideoMode::getDescription() const {
    if (aspectX == width) return formatString(L"%dx%d", width, height);
    return formatString(L"%dx%d (%d:%d)", width, height, aspectX, aspectY);
}
