#pragma once
// Draws a quad's picture along a strip of columns whose width changes
// linearly from one end to the other (tapered beams).
#include "engine/gfx/Quad.h"

class StripQuad : public Quad {
public:
    // Number of columns, fixed at construction; two vertices each.
    int columns = 0;

    explicit StripQuad(int columns);
    ~StripQuad() override = default;

    // The quad's texture, size and coordinates; every column's top vertex
    // at vTop, bottom vertex at vBottom, white.
    void setSource(const Quad& quad);
    // Length along x; the width is startWidth at x = -length/2 and endWidth at +length/2.
    void setShape(float length, float startWidth, float endWidth);
};
