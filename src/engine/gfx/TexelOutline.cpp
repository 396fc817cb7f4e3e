#include "engine/gfx/TexelOutline.h"

#include <algorithm>
#include <cmath>

namespace {

struct Point {
    double x;
    double y;
};

// Keeps the part of the convex polygon where across * x + down * y >= least.
// Every edge lies on a line x, y, x + y or x - y = a whole number, so every
// corner is a multiple of a half: rounded to it, the cut corners are exact.
int keepSide(const Point* in, int count, Point* out, double across, double down, double least) {
    auto side = [&](const Point& p) { return across * p.x + down * p.y - least; };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % count];
        const double sp = side(p);
        const double sq = side(q);
        if (sp >= 0.0) out[kept++] = p;
        // Only a crossing strictly between two corners makes one: a convex
        // polygon gains at most one corner per cut.
        if ((sp > 0.0 && sq < 0.0) || (sp < 0.0 && sq > 0.0)) {
            const double t = sp / (sp - sq);
            out[kept++] =
                Point{std::round(2.0 * (p.x + t * (q.x - p.x))) * 0.5, std::round(2.0 * (p.y + t * (q.y - p.y))) * 0.5};
        }
    }
    return kept;
}

}  // namespace

bool TexelOutline::isRect(const ImageRect& rect) const {
    if (count != 4) return false;
    for (int32_t i = 0; i < count; ++i) {
        const Corner& c = corners[i];
        const bool bAcross = c.x == float(rect.left) || c.x == float(rect.right);
        const bool bDown = c.y == float(rect.top) || c.y == float(rect.bottom);
        if (!bAcross || !bDown) return false;
    }
    return true;
}

ImageRect TexelOutline::bounds() const {
    if (isEmpty()) return ImageRect{};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    ImageRect rect;
    rect.left = int(std::floor(left));
    rect.top = int(std::floor(top));
    rect.bottom = int(std::ceil(bottom));
    rect.right = int(std::ceil(right));
    return rect;
}

TexelOutline TexelOutline::ofRect(const ImageRect& rect) {
    // Bounds along the diagonals that every point of the rectangle meets.
    return cutRect(rect, rect.left + rect.top, rect.right + rect.bottom, rect.left - rect.bottom,
                   rect.right - rect.top);
}

TexelOutline TexelOutline::cutRect(const ImageRect& rect, int32_t sumLow, int32_t sumHigh, int32_t diffLow,
                                   int32_t diffHigh) {
    TexelOutline outline;
    if (rect.width() <= 0 || rect.height() <= 0) return outline;

    // The rectangle, clockwise with y down, cut by the four half-planes;
    // each cut adds at most one corner.
    Point a[MAX_CORNERS + 1] = {{double(rect.left), double(rect.top)},
                                {double(rect.right), double(rect.top)},
                                {double(rect.right), double(rect.bottom)},
                                {double(rect.left), double(rect.bottom)}};
    Point b[MAX_CORNERS + 1];
    int n = 4;
    n = keepSide(a, n, b, 1.0, 1.0, double(sumLow));
    n = keepSide(b, n, a, -1.0, -1.0, -double(sumHigh));
    n = keepSide(a, n, b, 1.0, -1.0, double(diffLow));
    n = keepSide(b, n, a, -1.0, 1.0, -double(diffHigh));

    // A cut through a corner repeats it: once is enough.
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        const Point& p = a[i];
        const Point& next = a[(i + 1) % n];
        if (p.x != next.x || p.y != next.y) b[distinct++] = p;
    }
    // Corners where the outline goes straight on are dropped, then the rest
    // start at the highest (of two, the left one).
    int kept = 0;
    for (int i = 0; i < distinct; ++i) {
        const Point& prev = b[(i + distinct - 1) % distinct];
        const Point& p = b[i];
        const Point& next = b[(i + 1) % distinct];
        const double turn = (p.x - prev.x) * (next.y - p.y) - (p.y - prev.y) * (next.x - p.x);
        if (turn != 0.0) a[kept++] = p;
    }
    if (kept < 3) return outline;
    int first = 0;
    for (int i = 1; i < kept; ++i)
        if (a[i].y < a[first].y || (a[i].y == a[first].y && a[i].x < a[first].x)) first = i;
    for (int i = 0; i < kept; ++i) {
        const Point& p = a[(first + i) % kept];
        outline.corners[i] = Corner{float(p.x), float(p.y)};
    }
    outline.count = kept;
    return outline;
}
