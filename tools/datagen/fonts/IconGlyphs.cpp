#include "IconGlyphs.h"

#include <algorithm>
#include <cmath>

#include "FontFace.h"

namespace datagen::fonts {
namespace {

// Renders a symbol of the typeface scaled so that its ink fills heightShare of
// the capital height (and at most maxWidthShare of it across), centred
// between the top of the capitals and the baseline, one texel from the pen.
CoveragePlane fitSymbol(char32_t codePoint, FontFace& face, const IconBox& box,
                        double heightShare, double maxWidthShare, int& advance) {
    const int capital = box.baseline - box.capitalTop;
    int unused = 0;
    const InkBounds first = face.render(codePoint, box.size64, 0, unused).inkBounds();
    if (!first.any)
        return {};
    const double inkW = first.right - first.left;
    const double inkH = first.bottom - first.top;
    const double scale = std::min(capital * heightShare / inkH, capital * maxWidthShare / inkW);
    // Hinting may round the ink up by a texel: shrink until it fits.
    int size64 = std::max(64, static_cast<int>(std::lround(box.size64 * scale)));
    CoveragePlane plane = face.render(codePoint, size64, 0, unused);
    InkBounds ink = plane.inkBounds();
    while (ink.bottom - ink.top > capital * heightShare + 0.5 && size64 > 64) {
        size64 -= std::max(1, size64 / 32);
        plane = face.render(codePoint, size64, 0, unused);
        ink = plane.inkBounds();
    }
    const int height = ink.bottom - ink.top;
    const int top = box.capitalTop + (capital - height + 1) / 2;
    plane.moveTo(plane.x0() - ink.left + 1, plane.y0() - ink.top + top);
    advance = (ink.right - ink.left) + 2;
    return plane;
}

// A shape given in units of the capital height, placed like fitSymbol.
CoveragePlane drawShape(double widthShare, const IconBox& box, int& advance,
                        bool (*inside)(double u, double v)) {
    const int capital = box.baseline - box.capitalTop;
    const int width = std::max(1, static_cast<int>(std::lround(capital * widthShare)));
    const double unit = capital;
    CoveragePlane plane = CoveragePlane::rasterize(1, box.capitalTop, width, capital, [&](double x, double y) {
        return inside((x - 1) / unit, (y - box.capitalTop) / unit);
    });
    advance = width + 2;
    return plane;
}

bool inCircle(double u, double v, double cu, double cv, double r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

bool inRoundRect(double u, double v, double u0, double v0, double u1, double v1, double r) {
    if (u < u0 || u > u1 || v < v0 || v > v1)
        return false;
    const double cu = std::clamp(u, u0 + r, u1 - r);
    const double cv = std::clamp(v, v0 + r, v1 - r);
    return inCircle(u, v, cu, cv, r);
}

// A padlock: a closed shackle over a body with a keyhole.
bool padlock(double u, double v) {
    const bool shackle = !inCircle(u, v, 0.4, 0.36, 0.17) && inCircle(u, v, 0.4, 0.36, 0.3) && v <= 0.5;
    const bool keyhole = inCircle(u, v, 0.4, 0.66, 0.09) || (std::fabs(u - 0.4) <= 0.04 && v >= 0.66 && v <= 0.85);
    const bool body = inRoundRect(u, v, 0.0, 0.45, 0.8, 1.0, 0.1) && !keyhole;
    return shackle || body;
}

// A key lying down: a ring for the bow, a shaft and two teeth.
bool key(double u, double v) {
    const bool bow = inCircle(u, v, 0.3, 0.5, 0.3) && !inCircle(u, v, 0.3, 0.5, 0.13);
    const bool shaft = u >= 0.55 && u <= 1.5 && v >= 0.41 && v <= 0.59;
    const bool teeth = (u >= 1.15 && u <= 1.27 && v >= 0.59 && v <= 0.82) ||
                       (u >= 1.38 && u <= 1.5 && v >= 0.59 && v <= 0.88);
    return bow || shaft || teeth;
}

// A ring, for the help icon's question mark.
bool helpRing(double u, double v) {
    return inCircle(u, v, 0.5, 0.5, 0.5) && !inCircle(u, v, 0.5, 0.5, 0.38);
}

}  // namespace

CoveragePlane drawIcon(int code, FontFace& face, const IconBox& box, int& advance) {
    advance = 0;
    switch (code) {
    case 0x01: return fitSymbol(0x2714, face, box, 1.0, 1.3, advance);  // tick
    case 0x02: return fitSymbol(0x2718, face, box, 1.0, 1.3, advance);  // cross
    case 0x03: return fitSymbol(0x2190, face, box, 0.8, 1.3, advance);  // arrow left
    case 0x04: return fitSymbol(0x2192, face, box, 0.8, 1.3, advance);  // arrow right
    case 0x05: return fitSymbol(0x2191, face, box, 1.0, 1.3, advance);  // arrow up
    case 0x06: return fitSymbol(0x2193, face, box, 1.0, 1.3, advance);  // arrow down
    case 0x07: return fitSymbol(0x25C2, face, box, 0.7, 1.0, advance);  // value down
    case 0x08: return fitSymbol(0x25B8, face, box, 0.7, 1.0, advance);  // value up
    case 0x09: return fitSymbol(0x25C0, face, box, 1.0, 1.3, advance);  // back
    case 0x0A: return fitSymbol(0x25B6, face, box, 1.0, 1.3, advance);  // next
    case 0x0B: return fitSymbol(0x21BB, face, box, 1.0, 1.3, advance);  // refresh
    case 0x0C: return fitSymbol(0x00D7, face, box, 0.7, 1.0, advance);  // count mark
    case 0x0D: {                                                         // help
        CoveragePlane ring = drawShape(1.0, box, advance, helpRing);
        const int capital = box.baseline - box.capitalTop;
        IconBox inner = box;
        inner.capitalTop = box.capitalTop + capital / 4;
        inner.baseline = box.baseline - capital / 4;
        int innerAdvance = 0;
        CoveragePlane mark = fitSymbol('?', face, inner, 1.0, 1.0, innerAdvance);
        const InkBounds ink = mark.inkBounds();
        const int width = advance - 2;
        if (ink.any)
            mark.moveTo(mark.x0() + 1 + (width - (ink.right - ink.left)) / 2 - ink.left, mark.y0());
        ring.merge(mark);
        return ring;
    }
    case 0x0E: return drawShape(0.8, box, advance, padlock);
    case 0x0F: return drawShape(1.5, box, advance, key);
    case 0x10: return fitSymbol(0x2708, face, box, 1.0, 1.3, advance);  // fly
    case 0x1E: return fitSymbol(0x25A0, face, box, 0.6, 0.6, advance);  // colour mark
    default: return {};
    }
}

namespace {

constexpr char32_t kEditorSymbols[] = {
    0x25CF, 0x25CB, 0x25A0, 0x25A1, 0x25C6, 0x25B2, 0x25BC, 0x2605,
    0x271A, 0x2693, 0x2691, 0x2699, 0x26A1, 0x2B21, 0x2302, 0x2609,
};

}  // namespace

int editorSymbolCount() {
    return static_cast<int>(std::size(kEditorSymbols));
}

CoveragePlane drawEditorSymbol(int index, FontFace& face, const IconBox& box, int& advance) {
    advance = 0;
    if (index < 0 || index >= editorSymbolCount())
        return {};
    return fitSymbol(kEditorSymbols[index], face, box, 1.0, 1.3, advance);
}

}  // namespace datagen::fonts
