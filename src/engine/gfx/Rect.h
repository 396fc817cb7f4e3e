#pragma once
// Rectangle in world units. World y points up, so in a well-formed rectangle
// top is the larger y and bottom the smaller.
#include <cstdint>

class Rect {
public:
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float left_, float top_, float right_, float bottom_)
        : left(left_), top(top_), right(right_), bottom(bottom_) {}

    // Moves the point into the rectangle: x against left then right, y against
    // bottom then top, so an inverted rectangle yields right and top.
    void clampPoint(float* pX, float* pY) const;

    // Immediate drawing in world coordinates of the current projection, with
    // the world transform reset and no texture. Colours are packed (bytes
    // red, green, blue, alpha). For a handful of boxes per frame.
    void drawFilled(uint32_t color) const;
    void drawOutline(uint32_t color) const;
    // From (left, top) to (right, bottom); an end colour of 0 means the start colour.
    void drawLine(uint32_t startColor, uint32_t endColor) const;
};
