#pragma once
// Rectangle in world units. World y points up, so in a well-formed rectangle
// top is the larger y and bottom the smaller.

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
};
