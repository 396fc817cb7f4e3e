#pragma once
// A convex polygon of at most eight corners in a picture's texel coordinates:
// a rectangle with its corners cut along the two diagonals. A quad draws the
// one round its frame's visible texels in place of the whole frame, so that a
// round sprite shades no transparent corners.
#include <cstdint>

#include "engine/gfx/MemoryImageFile.h"

struct TexelOutline {
    static constexpr int32_t MAX_CORNERS = 8;
    struct Corner {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Round the outline from its highest corner (of two, the left one), to
    // the right first; no two in a row equal, no three on one line.
    Corner corners[MAX_CORNERS];
    int32_t count = 0;

    bool isEmpty() const { return count < 3; }
    // True when nothing is cut from the rectangle.
    bool isRect(const ImageRect& rect) const;

    // The least rectangle of whole texels round it.
    ImageRect bounds() const;

    // The rectangle's four corners; empty when it is.
    static TexelOutline ofRect(const ImageRect& rect);
    // The points of rect with sumLow <= x + y <= sumHigh and
    // diffLow <= x - y <= diffHigh; empty when there are none.
    static TexelOutline cutRect(const ImageRect& rect, int32_t sumLow, int32_t sumHigh, int32_t diffLow,
                                int32_t diffHigh);
};
