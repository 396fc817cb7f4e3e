#pragma once
// Shows a cropped part of another quad: lengths are cut off its sides while
// the texture stays in place (progress and energy bars).
#include "engine/gfx/Quad.h"

class ClippedQuad : public Quad {
public:
    // The quad shown; not owned, must outlive this one.
    Quad* pSource = nullptr;

    ClippedQuad() = default;
    ~ClippedQuad() override = default;

    // Texture, coordinates and size of the source; anchored at the middle of the right edge.
    void setSource(Quad* source);
    // Cuts off the left and the right side, limited to the source's width.
    void clipHorizontal(float leftCut, float rightCut);
    // Cuts off the top and the bottom, limited to the source's height.
    void clipVertical(float topCut, float bottomCut);
};
