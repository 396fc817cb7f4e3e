#pragma once
// An 8-bit coverage picture placed in a glyph cell: x counts texels from the
// pen position, y counts rows down from the top of the cell.
#include <cstdint>
#include <functional>
#include <vector>

namespace datagen::fonts {

struct InkBounds {
    bool any = false;
    int left = 0;    // first column with ink
    int top = 0;     // first row with ink
    int right = 0;   // one past the last column with ink
    int bottom = 0;  // one past the last row with ink
};

class CoveragePlane {
public:
    CoveragePlane() = default;
    CoveragePlane(int x0, int y0, int width, int height);

    int x0() const { return left; }
    int y0() const { return top; }
    int width() const { return w; }
    int height() const { return h; }

    // Coverage at a cell position, 0 outside the plane.
    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t value);  // inside the plane only
    void moveTo(int x0, int y0);

    InkBounds inkBounds() const;

    // Fits the rows above firstRow (down to bandEnd, exclusive) into the rows
    // firstRow..bandEnd-1 by area averaging; rows from bandEnd on are kept.
    // Nothing happens when no ink lies above firstRow.
    void squeezeAbove(int firstRow, int bandEnd);

    // The coverage grown by one texel all round (diagonals weaker): an outline.
    CoveragePlane dilated() const;

    // Adds another plane (the maximum of both), growing this one as needed.
    void merge(const CoveragePlane& other);

    // Rasterises a shape over the texels of a rectangle, 4 x 4 samples per
    // texel; inside(x, y) takes cell coordinates in texels.
    static CoveragePlane rasterize(int x0, int y0, int width, int height,
                                   const std::function<bool(double, double)>& inside);

private:
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> alpha;
};

}  // namespace datagen::fonts
