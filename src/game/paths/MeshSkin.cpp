/*
 * Stretches a picture over a grid of knots, bends that grid and maps points between the flat
 * picture and the bent one. The order of calls matters: init sizes the arrays, setFromQuad or
 * setSize gives the picture size and texture coordinates, column shaping fills the scales and
 * offsets, and a layout turns these into knot positions. Deformations then move the placed knots
 * in place, and buildStripIndices copies the result to the vertex buffer that draw reads. The
 * mapping functions work on the knots directly, so they follow a new layout before it has been
 * copied for drawing.
 */
#include "game/paths/MeshSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "game/paths/BezierPath.h"
#include "game/paths/SkinPath.h"
#include "platform/Color.h"

namespace {

Vector position(const Vertex& v) { return {v.x, v.y, v.z}; }

void setPosition(Vertex& v, const Vector& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float lengthOf(const Vector& v) { return std::sqrt(dot(v, v)); }

// Cell index and the fraction within it; outside 0..last the border cell
// extrapolates.
void cellOf(float coordinate, int32_t last, int32_t* cell, float* fraction) {
    const float f = std::floor(coordinate);
    // Written as a negated test so that a NaN coordinate also lands in cell 0 and is never cast to
    // an integer. Here last is the index of the last cell, not of the last knot: with 5 knots it
    // is 3, and coordinate 4.0 on the far edge gives cell 3 with fraction 1.0.
    if (!(f >= 0.0f)) {
        *cell = 0;
        *fraction = coordinate;
    } else if (f > static_cast<float>(last)) {
        *cell = last;
        *fraction = coordinate - static_cast<float>(last);
    } else {
        *cell = static_cast<int32_t>(f);
        *fraction = coordinate - f;
    }
}

// Barycentric s (along e1) and t (along e2) of p in the triangle at a.
bool solveTriangle(const Vector& a, const Vector& e1, const Vector& e2, const Vector& p, float* s, float* t) {
    // Solves the 2 x 2 normal equations of p - a = s * e1 + t * e2. Working with dot products lets
    // the triangle lie anywhere in space; a point off its plane is judged by its perpendicular
    // projection onto it.
    const float d11 = dot(e1, e1);
    const float d22 = dot(e2, e2);
    const float d12 = dot(e1, e2);
    const Vector ap = p - a;
    const float p1 = dot(ap, e1);
    const float p2 = dot(ap, e2);
    const float det = d11 * d22 - d12 * d12;
    // The determinant is the squared length of the cross product of e1 and e2, so it vanishes when
    // the triangle collapses to a line or a point. The negated test rejects NaN too.
    if (!(std::fabs(det) > 0.00001f)) return false;
    *s = (p1 * d22 - p2 * d12) / det;
    *t = (d11 * p2 - p1 * d12) / det;
    // The borders count as inside, so a point on the edge between two triangles is not lost
    // between them.
    return *s >= 0.0f && *t >= 0.0f && *s + *t <= 1.0f;
}

Vector cubic(const Vector p[4], float t) {
    Vector out;
    // The end points go in as positions but the handles as differences, both pointing in the
    // direction of travel: p1 - p0 leaves the start and p3 - p2 arrives at the end.
    bezierPoint(&out, p[0], p[1] - p[0], p[3], p[3] - p[2], t);
    return out;
}

}  // namespace

MeshSkin::MeshSkin() = default;

MeshSkin::~MeshSkin() = default;

float MeshSkin::fx(int32_t c) const { return _knotsX > 1 ? static_cast<float>(c) / static_cast<float>(_knotsX - 1) : 0.0f; }

float MeshSkin::fy(int32_t r) const { return _knotsY > 1 ? static_cast<float>(r) / static_cast<float>(_knotsY - 1) : 0.0f; }

Vector MeshSkin::knotPosition(int32_t r, int32_t c) const { return position(knotAt(r, c)); }

// --- Set-up -------------------------------------------------------------------

void MeshSkin::init(int32_t nx, int32_t ny) {
    // With unchanged dimensions the knots, their texture coordinates and the frozen copy survive,
    // and the column arrays alone are reset below. Swapping with an empty vector releases the old
    // memory, which clear would keep.
    if (nx != _knotsX || ny != _knotsY) {
        // New dimensions: everything goes, the frozen copy included.
        std::vector<Vertex>().swap(knots);
        std::vector<Vertex>().swap(frozenGrid);
        std::vector<float>().swap(scaleA);
        std::vector<float>().swap(scaleB);
        std::vector<float>().swap(offsets);
        std::vector<Vector>().swap(centres);
        _knotsX = nx;
        _knotsY = ny;
        OQA_ASSERT_MSG(_knotsX>=2 && _knotsY>=2, L"Assertion failed.");
        strips = ny - 1;
        spans = nx - 1;
        // Neighbouring strips do not share vertices, so inner rows are stored twice. A 5 x 3
        // lattice needs 2 strips of 10 vertices, 20 in total; buildStripIndices and draw rely on
        // this layout.
        vertexBuffer.resize(nx * (ny - 1) * 2);
        knots.resize(static_cast<size_t>(nx) * static_cast<size_t>(ny));
        scaleA.resize(static_cast<size_t>(nx));
        scaleB.resize(static_cast<size_t>(nx));
        offsets.resize(static_cast<size_t>(nx));
        centres.resize(static_cast<size_t>(nx));
    }
    // The column arrays in every case.
    std::fill(scaleA.begin(), scaleA.end(), 1.0f);
    std::fill(scaleB.begin(), scaleB.end(), 1.0f);
    std::fill(offsets.begin(), offsets.end(), 0.0f);
}

// Needs init first, because it writes into the existing knots. The range kept in uFrom..vTo is
// already flipped, and setTextureTiling later recognises a flip by from being greater than to. The
// texture pointer is stored as it is and not released by the destructor.
void MeshSkin::setFromQuad(const Quad* quad, bool flipU, bool flipV, bool rotate) {
    texture = quad->pTexture;
    uFrom = quad->uv.uLeft;
    vFrom = quad->uv.vTop;
    uTo = quad->uv.uRight;
    vTo = quad->uv.vBottom;
    // A rotated picture lies on its side in the texture, so its height becomes the length of the
    // mesh.
    meshWidth = rotate ? quad->size.height : quad->size.width;
    meshHeight = rotate ? quad->size.width : quad->size.height;
    if (flipU) std::swap(uFrom, uTo);
    if (flipV) std::swap(vFrom, vTo);
    for (int32_t r = 0; r < _knotsY; ++r) {
        for (int32_t c = 0; c < _knotsX; ++c) {
            Vertex& k = knotAt(r, c);
            k.color = 0xffffffffu;
            if (!rotate) {
                k.u = uFrom + fx(c) * (uTo - uFrom);
                k.v = vFrom + fy(r) * (vTo - vFrom);
            } else {
                // Rotated, u runs across the strip and v along it. u also runs backwards, the top
                // row taking uTo and the bottom row uFrom, which makes this a quarter turn and not
                // a mirror image.
                k.u = uTo + fy(r) * (uFrom - uTo);
                k.v = vFrom + fx(c) * (vTo - vFrom);
            }
        }
    }
}

void MeshSkin::setSize(float width, float height) {
    texture = nullptr;
    uFrom = vFrom = 0.0f;
    uTo = vTo = 1.0f;
    meshWidth = width;
    meshHeight = height;
    for (int32_t r = 0; r < _knotsY; ++r) {
        for (int32_t c = 0; c < _knotsX; ++c) {
            Vertex& k = knotAt(r, c);
            k.u = fx(c);
            k.v = fy(r);
            k.color = 0xffffffffu;
        }
    }
}

bool MeshSkin::tilesAlongLength(bool rotated) const {
    // Along the length run u, or v for a rotated picture.
    const float from = rotated ? vFrom : uFrom;
    const float to = rotated ? vTo : uTo;
    // Taking min and max makes a flipped range count the same: 1..0 passes like 0..1, while
    // 0.25..0.5 fails.
    return std::min(from, to) <= 0.0f && std::max(from, to) >= 1.0f;
}

// Computes from the stored quad range and not from the knots' current coordinates, so repeated
// calls with a moving offset do not add up. A span is the number of repeats: a lengthX of 300 over
// a meshWidth of 100 gives 3. A length of 0 or less, with a positive mesh size, leaves that axis
// on the quad's range, shifted by the offset.
void MeshSkin::setTextureTiling(bool rotated, float offsetU, float offsetV, float lengthX, float lengthY) {
    // Spans and offsets per texture axis.
    const float spanU = rotated ? lengthY / meshHeight : lengthX / meshWidth;
    const float spanV = rotated ? lengthX / meshWidth : lengthY / meshHeight;
    const float offU = rotated ? offsetV : offsetU;
    const float offV = rotated ? offsetU : offsetV;
    // Each axis tiles from its offset or keeps the quad's range.
    auto axis = [](float from, float to, float span, float off, float* start, float* end) {
        const bool flipped = from > to;
        // A flipped axis counts downwards, so its offset is negated to shift the picture the same
        // way as an unflipped one. With offset 0.25 and span 3 it runs from -0.25 to -3.25.
        if (flipped) off = -off;
        if (span > 0.0f) {
            *start = off;
            *end = flipped ? off - span : off + span;
        } else {
            *start = from + off;
            *end = to + off;
        }
    };
    float uStart, uEnd, vStart, vEnd;
    axis(uFrom, uTo, spanU, offU, &uStart, &uEnd);
    axis(vFrom, vTo, spanV, offV, &vStart, &vEnd);
    // Every knot.
    for (int32_t r = 0; r < _knotsY; ++r) {
        for (int32_t c = 0; c < _knotsX; ++c) {
            Vertex& k = knotAt(r, c);
            if (!rotated) {
                k.u = uStart + fx(c) * (uEnd - uStart);
                k.v = vStart + fy(r) * (vEnd - vStart);
            } else {
                k.u = uEnd + fy(r) * (uStart - uEnd);
                k.v = vStart + fx(c) * (vEnd - vStart);
            }
        }
    }
}

// --- Column shaping -------------------------------------------------------------

void MeshSkin::setAllColumnScales(float s) {
    std::fill(scaleA.begin(), scaleA.end(), s);
    std::fill(scaleB.begin(), scaleB.end(), s);
}

void MeshSkin::clearColumnOffsets() { std::fill(offsets.begin(), offsets.end(), 0.0f); }

void MeshSkin::setColumnScale(int32_t c, float a, float b) {
    scaleA[static_cast<size_t>(c)] = a;
    scaleB[static_cast<size_t>(c)] = b;
}

void MeshSkin::getColumnScale(int32_t c, float* a, float* b) const {
    if (a) *a = scaleA[static_cast<size_t>(c)];
    if (b) *b = scaleB[static_cast<size_t>(c)];
}

void MeshSkin::scaleColumn(int32_t c, float a, float b) {
    scaleA[static_cast<size_t>(c)] *= a;
    scaleB[static_cast<size_t>(c)] *= b;
}

void MeshSkin::applySineProfile(float from, float to, float amount) {
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float f = fx(c);
        // A straight ramp from one end value to the other, times a half sine that is zero at both
        // ends, so the ends keep from and to. With from 1, to 0.5 and amount 0.2, the middle gets
        // 1.2 * 0.75 = 0.9. It multiplies the existing scales, so setColumnScale or
        // setAllColumnScales must come before it, not after.
        const float k = (1.0f + amount * std::sin(PI * f)) * (from + (to - from) * f);
        scaleColumn(c, k, k);
    }
}

float MeshSkin::bump(int32_t c, float centre, float width, float amount, float fadeInFrom, float fadeInTo,
                     float fadeOutFrom, float fadeOutTo) const {
    // A smooth hump strictly inside the window.
    const float lo = centre - width / 2.0f;
    const float hi = centre + width / 2.0f;
    const float f = fx(c);
    if (!(lo < f && f < hi)) return 0.0f;
    const float p = hi != lo ? (f - lo) / (hi - lo) : 0.0f;
    // A raised cosine: 0 with zero slope at the window's edges and the full amount at its centre,
    // so the outline gets no kink. For centre 0.5 and width 0.4 the window is 0.3..0.7, and a
    // column at 0.4 has p = 0.25 and gets half the amount.
    float b = (1.0f - std::cos(TWO_PI * p)) / 2.0f * amount;
    // Fade in.
    if (fadeInTo > 0.0f && f < fadeInTo) {
        const float q = fadeInTo != fadeInFrom ? (f - fadeInFrom) / (fadeInTo - fadeInFrom) : 0.0f;
        b *= std::clamp(q, 0.0f, 1.0f);
    }
    // Fade out.
    if (fadeOutFrom < 1.0f && f > fadeOutFrom) {
        const float q = fadeOutTo != fadeOutFrom ? (f - fadeOutFrom) / (fadeOutTo - fadeOutFrom) : 0.0f;
        b *= 1.0f - std::clamp(q, 0.0f, 1.0f);
    }
    return b;
}

void MeshSkin::applyBulge(float centre, float width, float amount, float fadeInFrom, float fadeInTo,
                          float fadeOutFrom, float fadeOutTo) {
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float b = bump(c, centre, width, amount, fadeInFrom, fadeInTo, fadeOutFrom, fadeOutTo);
        // Both halves take the same factor, so the strip swells evenly about its centre line. A
        // negative amount pinches it, and -1 closes it at the centre of the window.
        scaleColumn(c, 1.0f + b, 1.0f + b);
    }
}

void MeshSkin::applyShift(float centre, float width, float amount, float fadeInFrom, float fadeInTo,
                          float fadeOutFrom, float fadeOutTo) {
    for (int32_t c = 0; c < _knotsX; ++c)
        offsets[static_cast<size_t>(c)] += bump(c, centre, width, amount, fadeInFrom, fadeInTo, fadeOutFrom, fadeOutTo);
}

void MeshSkin::applyBalance(float x) {
    // What one side loses the other gains, so with equal scales beforehand the thickness stays the
    // same: x = 0.25 gives 0.75 above and 1.25 below.
    for (int32_t c = 0; c < _knotsX; ++c) scaleColumn(c, 1.0f - x, 1.0f + x);
}

void MeshSkin::applyTaper(float a, float b) {
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float k = a + (b - a) * fx(c);
        scaleColumn(c, k, k);
    }
}

void MeshSkin::applySineWaveScales(float phase, float amplitude, float frequency, bool mirrored) {
    for (int32_t c = 0; c < _knotsX; ++c) {
        // The frequency is in radians over the whole length, so 2 pi makes one full wave. Starting
        // from equal scales, mirrored keeps the thickness and makes the strip snake, while
        // unmirrored makes it swell and shrink.
        const float s = amplitude * std::sin(fx(c) * frequency + phase);
        scaleColumn(c, 1.0f + s, mirrored ? 1.0f - s : 1.0f + s);
    }
}

// --- Layouts --------------------------------------------------------------------

void MeshSkin::placeColumn(int32_t c, const Vector& top, const Vector& bottom) {
    for (int32_t r = 0; r < _knotsY; ++r) setPosition(knotAt(r, c), top + (bottom - top) * fy(r));
}

void MeshSkin::placeAcross(int32_t c, const Vector& p, float angle) {
    // The heading turned a quarter to the left: at angle 0 it points to +y, which puts row 0 on
    // the upper side. Recording the point in centres is what updateBounds and
    // setOriginOnCentreLine depend on; layouts that call placeColumn directly leave centres as
    // they were.
    const Vector n(std::cos(angle + HALF_PI), std::sin(angle + HALF_PI), 0.0f);
    const float half = meshHeight / 2.0f;
    placeColumn(c, p + n * (scaleA[static_cast<size_t>(c)] * half), p - n * (scaleB[static_cast<size_t>(c)] * half));
    centres[static_cast<size_t>(c)] = p;
}

void MeshSkin::layoutRectangle(float w, float h) {
    if (w < 0.0f) w = meshWidth;
    if (h < 0.0f) h = meshHeight;
    for (int32_t c = 0; c < _knotsX; ++c) {
        // The rectangle starts at x = 0 and reaches to w, centred on the axis in y alone; that is
        // why the base point below is set to w / 2.
        const float x = (fx(c) + offsets[static_cast<size_t>(c)]) * w;
        placeColumn(c, {x, scaleA[static_cast<size_t>(c)] * h / 2.0f, 0.0f},
                    {x, -scaleB[static_cast<size_t>(c)] * h / 2.0f, 0.0f});
    }
    centre.x = w / 2.0f;
    centre.y = 0.0f;
    size.width = w;
    size.height = h;
    setOriginAlignment(5);
}

void MeshSkin::layoutArc(float a) {
    if (std::fabs(a) < 0.001f) {
        // Straight, but with the arc's base point, size and origin.
        layoutRectangle(-1.0f, -1.0f);
    } else {
        // The centre line is the circle of radius R about (0, R).
        const float radius = meshWidth / a;
        // Dividing the length by the angle keeps the centre line meshWidth long however far it
        // bends. Theta starts at -pi / 2, so without an offset column 0 sits at the origin heading
        // along +x. A negative angle makes the radius negative too and bends the strip downwards,
        // with row 0 still on the upper side at the start.
        const float h = meshHeight / 2.0f;
        for (int32_t c = 0; c < _knotsX; ++c) {
            const float theta = (fx(c) + offsets[static_cast<size_t>(c)]) * a - HALF_PI;
            const Vector n(std::cos(theta), std::sin(theta), 0.0f);
            const Vector centreLine(radius * n.x, radius * n.y + radius, 0.0f);
            placeColumn(c, centreLine - n * (scaleA[static_cast<size_t>(c)] * h),
                        centreLine + n * (scaleB[static_cast<size_t>(c)] * h));
        }
    }
    // The box spans the arc's whole width; the origin sits on the bent centre line.
    centre = Vector();
    size.width = 2.0f * meshWidth + meshHeight / 2.0f;
    size.height = meshHeight;
    // Must follow the placement, since warpPoint reads the knots just written. The point passed is
    // the middle of the picture's starting edge.
    origin = warpPoint({-meshWidth / 2.0f, 0.0f, 0.0f});
}

void MeshSkin::layoutRing(float inner, float outer) {
    // Row 0 lies on the outer circle: radii 10 and 100 give mid 55 and half 45, so scale 1 reaches
    // 100 at the top row and 10 at the bottom one. With equal offsets the first and last columns
    // meet at the same place but stay separate knots, which lets the texture start and end there.
    const float mid = (inner + outer) / 2.0f;
    const float half = (outer - inner) / 2.0f;
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float theta = TWO_PI * fx(c) + offsets[static_cast<size_t>(c)];
        const float rTop = mid + scaleA[static_cast<size_t>(c)] * half;
        const float rBottom = mid - scaleB[static_cast<size_t>(c)] * half;
        const Vector n(std::cos(theta), std::sin(theta), 0.0f);
        placeColumn(c, n * rTop, n * rBottom);
    }
    centre = Vector();
    size.width = size.height = 2.0f * outer;
    setOriginAlignment(5);
}

void MeshSkin::updateBounds() {
    // The mean of the column centres.
    Vector sum;
    for (int32_t c = 0; c < _knotsX; ++c) sum += centres[static_cast<size_t>(c)];
    centre = _knotsX > 0 ? sum * (1.0f / static_cast<float>(_knotsX)) : Vector();
    // Twice the farthest edge-row knot in x and in y.
    float w = 0.0f, h = 0.0f;
    for (int32_t c = 0; c < _knotsX; ++c) {
        // The edge rows are enough because its callers place the columns as straight lines, with
        // the inner rows in between. The centre is a mean and not the middle of the extent, so the
        // larger side is doubled: knots from 0 to 100 around a centre at 40 give a width of 120.
        for (int32_t r : {0, _knotsY - 1}) {
            const Vertex& k = knotAt(r, c);
            w = std::max(w, std::fabs(k.x - centre.x));
            h = std::max(h, std::fabs(k.y - centre.y));
        }
    }
    size.width = 2.0f * w;
    size.height = 2.0f * h;
}

template <class Evaluate>
void MeshSkin::layoutColumns(Evaluate evaluate) {
    Vector first;
    for (int32_t c = 0; c < _knotsX; ++c) {
        float angle = 0.0f;
        const Vector p = evaluate(c, &angle);
        // The first point is captured in the first pass, so the columns must be visited from 0
        // upwards. Subtracting it puts column 0 at the origin even when that column has an offset.
        if (c == 0) first = p;
        placeAcross(c, p - first, angle);
    }
    updateBounds();
    origin = warpPoint({-meshWidth / 2.0f, 0.0f, 0.0f});
}

void MeshSkin::layoutAlongPath(const BezierPath& path, float from, float to, float minimum, float maximum) {
    layoutColumns([&](int32_t c, float* angle) {
        // The column's distance, clamped; the path runs straight past its ends.
        const float d = (fx(c) + offsets[static_cast<size_t>(c)]) * (to - from) + from;
        return path.evaluate(std::min(maximum, std::max(minimum, d)), angle, true, true);
    });
}

void MeshSkin::layoutAlongPathFraction(const BezierPath& path) {
    layoutColumns([&](int32_t c, float* angle) {
        return path.evaluateFraction(fx(c) + offsets[static_cast<size_t>(c)], angle, true, true);
    });
}

void MeshSkin::layoutAlongEditorPath(const SkinPath& path) {
    layoutColumns([&](int32_t c, float* angle) {
        return path.evaluateFraction(fx(c) + offsets[static_cast<size_t>(c)], angle, true, true);
    });
}

void MeshSkin::layoutAlongCurve(const Vector& p1, const Vector& p2, const Vector& p3) {
    // The curve begins at the origin by definition, so no first point is subtracted as
    // layoutColumns does. The parameter t is not a distance, so columns can be spaced unevenly
    // along the curve.
    const Vector controls[4] = {Vector(), p1, p2, p3};
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float t = fx(c) + offsets[static_cast<size_t>(c)];
        const Vector p = cubic(controls, t);
        const Vector direction = t + 0.0078125f >= 1.0f ? p3 : cubic(controls, t + 0.0078125f) - p;
        placeAcross(c, p, std::atan2(direction.y, direction.x));
    }
    updateBounds();
    origin = warpPoint({-meshWidth / 2.0f, 0.0f, 0.0f});
}

void MeshSkin::setColumn(int32_t c, const Vertex& a, const Vertex& b) {
    // Unlike the other layouts, this one also overwrites texture coordinates and colours. It
    // leaves the base point, the size and centres untouched, as does setColumnLine, so the caller
    // has to look after those.
    for (int32_t r = 0; r < _knotsY; ++r) {
        const float t = fy(r);
        Vertex& k = knotAt(r, c);
        setPosition(k, position(a) + (position(b) - position(a)) * t);
        k.u = a.u + t * (b.u - a.u);
        k.v = a.v + t * (b.v - a.v);
        lerpColor(&k.color, a.color, b.color, t);
    }
}

void MeshSkin::setColumnLine(int32_t c, const Vector& p, const Vector& q) { placeColumn(c, p, q); }

void MeshSkin::layoutBetweenCurves(const Vector a[4], const Vector b[4], const Vector& q1, const Vector& q2,
                                   const Vector& r1, const Vector& r2) {
    // The column scales and offsets play no part here; the shape comes from the arguments alone.
    for (int32_t c = 0; c < _knotsX; ++c) {
        const float t = fx(c);
        const Vector controls[4] = {cubic(a, t), q1 + (q2 - q1) * t, cubic(b, t), r1 + (r2 - r1) * t};
        for (int32_t r = 0; r < _knotsY; ++r) setPosition(knotAt(r, c), cubic(controls, fy(r)));
    }
    centre = Vector();
    float w = 0.0f, h = 0.0f;
    for (const Vector& p : {a[0], a[2], b[0], b[2]}) {
        w = std::max(w, std::fabs(p.x));
        h = std::max(h, std::fabs(p.y));
    }
    size.width = 2.0f * w;
    size.height = 2.0f * h;
    setOriginAlignment(5);
}

// --- Deformations -----------------------------------------------------------------

void MeshSkin::applyWave(float phase, float amplitude, float spanX, float spanY, const Pair& wTL, const Pair& wTR,
                         const Pair& wBL, const Pair& wBR) {
    for (int32_t r = 0; r < _knotsY; ++r) {
        const float gy = fy(r);
        for (int32_t c = 0; c < _knotsX; ++c) {
            const float gx = fx(c);
            // The knot's angle.
            const float angle = gx * spanX + phase + gy * spanY;
            // The corner weights blended over the lattice.
            const float top = wTL.x + gx * (wTR.x - wTL.x);
            const float bottom = wBL.x + gx * (wBR.x - wBL.x);
            // The pairs' x weights scale the sideways motion and their y weights the vertical one.
            // With wTL.x = 1 and wTR.x = 0, the middle of the top edge moves sideways at half
            // strength.
            const float kx = top + gy * (bottom - top);
            const float left = wTL.y + gy * (wBL.y - wTL.y);
            const float right = wTR.y + gy * (wBR.y - wTR.y);
            const float ky = left + gx * (right - left);
            // The knot moves along the angle.
            Vertex& k = knotAt(r, c);
            // Adds to the current position, so a repeated call deforms the deformed lattice
            // further and grows the size again. An animation has to lay out again or call
            // unfreezeGrid before each new phase.
            k.x += std::cos(angle) * kx * amplitude;
            k.y += std::sin(angle) * ky * amplitude;
        }
    }
    // The box grows by the amplitude on every side.
    size.width += 2.0f * amplitude;
    size.height += 2.0f * amplitude;
}

void MeshSkin::applyRadialWave(int32_t bias, const Pair& c0, float centreZ, float phase, float amplitude,
                               float wavelength, float fadeRadius) {
    for (int32_t r = 0; r < _knotsY; ++r) {
        for (int32_t c = 0; c < _knotsX; ++c) {
            // From the undeformed picture point.
            const float qx = -meshWidth / 2.0f + fx(c) * meshWidth;
            const float qy = meshHeight / 2.0f - fy(r) * meshHeight;
            const Vector v(qx - c0.x, qy - c0.y, -centreZ);
            const float dist = lengthOf(v);
            // The wave's displacement, fading out towards the fade radius.
            const float t = std::clamp(fadeRadius != 0.0f ? dist / fadeRadius : 0.0f, 0.0f, 1.0f);
            // The distance is divided by the wavelength without a factor of 2 pi, so crests lie 2
            // pi wavelengths apart: about 63 units for a value of 10. It must not be 0. A
            // fadeRadius of 0 or less leaves t at 0, so the wave keeps its full strength.
            const float k = (std::cos(dist / wavelength + phase) + static_cast<float>(bias)) * amplitude * (1.0f - t);
            // The knot moves away from the centre.
            Vertex& knot = knotAt(r, c);
            setPosition(knot, position(knot) + normalizeVector(v) * k);
        }
    }
    // The box grows by the largest displacement.
    const float grow = 2.0f * amplitude * static_cast<float>(bias + 1);
    size.width += grow;
    size.height += grow;
}

void MeshSkin::applyKnotRadialWave(int32_t bias, const Pair& c0, float centreZ, float phase, float amplitude,
                                   float wavelength, float fadeRadius) {
    for (Vertex& knot : knots) {
        const Vector v(knot.x - c0.x, knot.y - c0.y, knot.z - centreZ);
        const float dist = lengthOf(v);
        const float t = std::clamp(fadeRadius != 0.0f ? dist / fadeRadius : 0.0f, 0.0f, 1.0f);
        const float k = (std::cos(dist / wavelength + phase) + static_cast<float>(bias)) * amplitude * (1.0f - t);
        setPosition(knot, position(knot) + normalizeVector(v) * k);
    }
    size.width += 2.0f * amplitude;
    size.height += 2.0f * amplitude;
}

void MeshSkin::applyPositionWave(float phase, float amplitudeX, float amplitudeY, float lengthX, float lengthY) {
    for (Vertex& knot : knots) {
        // Taken before either coordinate changes, so both moves use the same angle. The lengths
        // are divisors and must not be 0; one cycle along x takes 2 pi times lengthX.
        const float angle = knot.y / lengthY + knot.x / lengthX + phase;
        knot.x += std::cos(angle) * amplitudeX;
        knot.y += std::sin(angle) * amplitudeY;
    }
    size.width += 2.0f * amplitudeX;
    size.height += 2.0f * amplitudeY;
}

void MeshSkin::applyShear(const Vector& c0, float kx, float ky) {
    for (Vertex& knot : knots) {
        // The old x is kept because the y shear must use the unsheared value. The size below does
        // the same with width: 100 x 40 with kx 0.5 and ky 0.1 becomes 120 x 50, not 120 x 52.
        const float x = knot.x;
        knot.x = x + (knot.y - c0.y) * kx;
        knot.y = knot.y + (x - c0.x) * ky;
    }
    const float width = size.width;
    size.width += std::fabs(kx) * size.height;
    size.height += std::fabs(ky) * width;
}

// --- Frozen copy, output, mapping ---------------------------------------------------

void MeshSkin::freezeGrid() {
    // Saves whole vertices, so texture coordinates and colours go back to their frozen state as
    // well. The origin, the base point and the column arrays are not part of the copy.
    frozenGrid = knots;
    savedSize = size;
}

void MeshSkin::unfreezeGrid() {
    if (frozenGrid.empty()) oqaAssertFailed(L"Assertion failed.", "frozenGrid!=NULL", __func__, __FILE__, __LINE__);
    // The frozen copy is kept, so it can be restored again and again. The two arrays have equal
    // lengths because init drops the copy whenever the dimensions change.
    std::copy(frozenGrid.begin(), frozenGrid.end(), knots.begin());
    size = savedSize;
}

// Needed after a layout, a deformation or a change of texture coordinates, or draw keeps showing
// the previous state. Upper and lower knots alternate along a strip: with 5 columns, knot (1, 2)
// goes to slot 14 and the knot below it to slot 15.
void MeshSkin::buildStripIndices() {
    Vertex* out = vertexBuffer.data;
    for (int32_t r = 0; r + 1 < _knotsY; ++r) {
        for (int32_t c = 0; c < _knotsX; ++c) {
            out[2 * _knotsX * r + 2 * c] = knotAt(r, c);
            out[2 * _knotsX * r + 2 * c + 1] = knotAt(r + 1, c);
        }
    }
    vertexBuffer.markWritten();
}

void MeshSkin::draw(Renderable* renderable) {
    // Before init there are no strips, and so nothing to draw.
    if (strips < 1) return;
    vertexBuffer.setColor(renderable->color);
    for (int32_t r = 0; r < strips; ++r)
        vertexBuffer.draw(texture, VertexBuffer::PRIM_TRIANGLE_STRIP, 2 * _knotsX * r, 2 * _knotsX);
}

// Reads centres, so it needs a preceding layout along a path or curve, which records them, and at
// least 2 columns.
void MeshSkin::setOriginOnCentreLine(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    const float step = 1.0f / static_cast<float>(_knotsX - 1);
    // Limited to the last segment so that i + 1 stays valid at f = 1, where the remainder becomes
    // 1 and gives the last centre. With 5 columns, f = 0.6 picks segment 2 and goes 0.4 of the way
    // along it.
    const int32_t i = std::min(std::max(static_cast<int32_t>(f / step), 0), _knotsX - 2);
    const Vector& a = centres[static_cast<size_t>(i)];
    const Vector& b = centres[static_cast<size_t>(i + 1)];
    origin = a + (b - a) * ((f - static_cast<float>(i) * step) / step);
}

void MeshSkin::alignOrigin(int32_t code) {
    // Other codes leave the origin unchanged. Code 0 gives the centre like 5, and 7 is the top
    // left corner, which maps to knot (0, 0). The result holds for the current knots, so it has to
    // be repeated after a new layout.
    if (code < 0 || code > 9) return;
    static const signed char kColumn[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static const signed char kRow[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    origin = warpPoint({kColumn[code] * meshWidth / 2.0f, kRow[code] * meshHeight / 2.0f, 0.0f});
}

Vector MeshSkin::warpPoint(Vector p) const {
    if (_knotsX < 2 || _knotsY < 2) return p;
    // Lattice coordinates.
    const float gx = meshWidth != 0.0f ? (p.x + meshWidth / 2.0f) / meshWidth : 0.0f;
    // Rows count downwards while y points up, hence the reversed difference. Across a width of 100
    // with 5 columns, x = 10 gives 0.6, which is cell 2 at fraction 0.4.
    const float gy = meshHeight != 0.0f ? (meshHeight / 2.0f - p.y) / meshHeight : 0.0f;
    // The cell, the border cell for points outside.
    int32_t c, r;
    float u, w;
    cellOf(gx * static_cast<float>(_knotsX - 1), _knotsX - 2, &c, &u);
    cellOf(gy * static_cast<float>(_knotsY - 1), _knotsY - 2, &r, &w);
    // One of the cell's two triangles.
    if (u + w <= 1.0f) {
        const Vector k = knotPosition(r, c);
        return k + (knotPosition(r, c + 1) - k) * u + (knotPosition(r + 1, c) - k) * w;
    }
    const Vector k = knotPosition(r + 1, c + 1);
    return k + (knotPosition(r + 1, c) - k) * (1.0f - u) + (knotPosition(r, c + 1) - k) * (1.0f - w);
}

// The inverse of warpPoint, found by trying the cells row by row, so the cost grows with the
// number of knots. Where the lattice overlaps itself the first hit wins. When there is none, the
// point returned lies 1 unit past the right and top edges, so isPointOver rejects it.
Vector MeshSkin::unwarpPoint(Vector p) const {
    if (_knotsX < 2 || _knotsY < 2) return p;
    const float nx1 = static_cast<float>(_knotsX - 1);
    const float ny1 = static_cast<float>(_knotsY - 1);
    for (int32_t r = 0; r + 1 < _knotsY; ++r) {
        for (int32_t c = 0; c + 1 < _knotsX; ++c) {
            float s = 0.0f, t = 0.0f;
            // The first triangle of the cell.
            Vector a = knotPosition(r, c);
            if (solveTriangle(a, knotPosition(r, c + 1) - a, knotPosition(r + 1, c) - a, p, &s, &t))
                return {-meshWidth / 2.0f + meshWidth * (static_cast<float>(c) + s) / nx1,
                        meshHeight / 2.0f - meshHeight * (static_cast<float>(r) + t) / ny1, 0.0f};
            // The second.
            a = knotPosition(r + 1, c + 1);
            // The edges start from the opposite corner here, so s and t count back towards the
            // left and the top and are subtracted.
            if (solveTriangle(a, knotPosition(r + 1, c) - a, knotPosition(r, c + 1) - a, p, &s, &t))
                return {-meshWidth / 2.0f + meshWidth * (static_cast<float>(c + 1) - s) / nx1,
                        meshHeight / 2.0f - meshHeight * (static_cast<float>(r + 1) - t) / ny1, 0.0f};
        }
    }
    // Just outside the picture.
    return {meshWidth / 2.0f + 1.0f, meshHeight / 2.0f + 1.0f, 0.0f};
}

bool MeshSkin::isPointOver(float x, float y) const {
    // Expects flat picture coordinates, as unwarpPoint returns them, not a point on the bent
    // lattice. The left and bottom edges belong to the picture, the right and top ones do not.
    return -meshWidth / 2.0f <= x && x < meshWidth / 2.0f && -meshHeight / 2.0f <= y && y < meshHeight / 2.0f;
}

Vector MeshSkin::getBoundsCorner() const { return {centre.x + size.width / 2.0f, centre.y + size.height / 2.0f, centre.z}; }
