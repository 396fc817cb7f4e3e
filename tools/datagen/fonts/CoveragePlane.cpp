/*
 * Keeps a rectangle of 8-bit coverage addressed in cell coordinates, so planes of different place
 * and size combine without index arithmetic in the caller. Reads outside the rectangle give 0 and
 * writes there are dropped, and the reshaping methods rely on this at their edges. Squeezing and
 * merging build a second plane and then move it over this one, because they still read the old
 * texels while they write.
 */
#include "CoveragePlane.h"

#include <algorithm>
#include <cmath>

namespace datagen::fonts {

// A negative size counts as 0. The size of alpha is computed from the members w and h, so they
// must stay declared before it.
CoveragePlane::CoveragePlane(int x0, int y0, int width, int height)
    : left(x0), top(y0), w(std::max(width, 0)), h(std::max(height, 0)),
      alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

std::uint8_t CoveragePlane::at(int x, int y) const {
    const int px = x - left;
    const int py = y - top;
    if (px < 0 || py < 0 || px >= w || py >= h)
        return 0;
    return alpha[static_cast<std::size_t>(py) * w + px];
}

void CoveragePlane::set(int x, int y, std::uint8_t value) {
    const int px = x - left;
    const int py = y - top;
    if (px < 0 || py < 0 || px >= w || py >= h)
        return;
    alpha[static_cast<std::size_t>(py) * w + px] = value;
}

// Only the origin changes; the texels move with it and none is lost.
void CoveragePlane::moveTo(int x0, int y0) {
    left = x0;
    top = y0;
}

InkBounds CoveragePlane::inkBounds() const {
    InkBounds b;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alpha[static_cast<std::size_t>(y) * w + x] == 0)
                continue;
            if (!b.any) {
                b = {true, x, y, x + 1, y + 1};
                continue;
            }
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x + 1);
            // Rows are visited downwards, so the latest row with ink is the lowest and needs no
            // max; top likewise stays that of the first hit.
            b.bottom = y + 1;
        }
    }
    // The scan counted from the plane's own corner; this shifts the result to cell coordinates.
    // Without ink the bounds stay all zero.
    if (b.any) {
        b.left += left;
        b.right += left;
        b.top += top;
        b.bottom += top;
    }
    return b;
}

void CoveragePlane::squeezeAbove(int firstRow, int bandEnd) {
    const InkBounds ink = inkBounds();
    if (!ink.any || ink.top >= firstRow || bandEnd <= firstRow)
        return;
    const int sourceRows = bandEnd - ink.top;
    const int targetRows = bandEnd - firstRow;
    // Above 1 here, since the ink starts above firstRow. With ink from row -2, firstRow 0 and
    // bandEnd 8, 10 rows go into 8 and the ratio is 1.25: target row 0 takes source row 0 whole
    // and a quarter of row 1, and the sum is divided by 1.25.
    const double ratio = static_cast<double>(sourceRows) / targetRows;

    // The top edge stays, leaving the rows above firstRow blank; the plane grows downwards if
    // bandEnd lies beyond its last row.
    CoveragePlane out(left, std::min(top, firstRow), w, std::max(top + h, bandEnd) - std::min(top, firstRow));
    // Rows from bandEnd on stay where they are.
    for (int y = bandEnd; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            out.set(x, y, at(x, y));
    // Each target row averages the source rows it covers.
    for (int t = 0; t < targetRows; ++t) {
        const double from = t * ratio;
        const double to = (t + 1) * ratio;
        for (int x = left; x < left + w; ++x) {
            double sum = 0.0;
            for (int s = static_cast<int>(std::floor(from)); s < static_cast<int>(std::ceil(to)); ++s) {
                const double overlap = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
                if (overlap > 0.0)
                    sum += overlap * at(x, ink.top + s);
            }
            const int value = static_cast<int>(std::lround(sum / ratio));
            out.set(x, firstRow + t, static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
        }
    }
    *this = std::move(out);
}

CoveragePlane CoveragePlane::dilated() const {
    CoveragePlane out(left - 1, top - 1, w + 2, h + 2);
    for (int y = top - 1; y < top + h + 1; ++y) {
        for (int x = left - 1; x < left + w + 1; ++x) {
            int best = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Neighbours beyond the old edge read as 0, so the added border needs no
                    // special case.
                    int v = at(x + dx, y + dy);
                    if (dx != 0 && dy != 0)
                        v = v * 160 / 255;  // a round pen, not a square one
                    best = std::max(best, v);
                }
            }
            out.set(x, y, static_cast<std::uint8_t>(best));
        }
    }
    return out;
}

void CoveragePlane::merge(const CoveragePlane& other) {
    // An empty plane still has an origin, which could stretch the union below for nothing.
    if (other.w == 0 || other.h == 0)
        return;
    if (w == 0 || h == 0) {
        *this = other;
        return;
    }
    const int nx0 = std::min(left, other.left);
    const int ny0 = std::min(top, other.top);
    const int nx1 = std::max(left + w, other.left + other.w);
    const int ny1 = std::max(top + h, other.top + other.h);
    CoveragePlane out(nx0, ny0, nx1 - nx0, ny1 - ny0);
    for (int y = ny0; y < ny1; ++y)
        for (int x = nx0; x < nx1; ++x)
            out.set(x, y, std::max(at(x, y), other.at(x, y)));
    *this = std::move(out);
}

CoveragePlane CoveragePlane::rasterize(int x0, int y0, int width, int height,
                                       const std::function<bool(double, double)>& inside) {
    CoveragePlane out(x0, y0, width, height);
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0))
                        ++hits;
            // All 16 hits give 255, and 8 hits give 127.
            out.set(x, y, static_cast<std::uint8_t>(hits * 255 / 16));
        }
    }
    return out;
}

}  // namespace datagen::fonts
