/*
 * Shapes a textured strip of vertex pairs into a circular arc and maps points between the flat and
 * the bent form. Texture and UV range give the size, the size and angle give the radius, and from
 * these the vertices are placed, so a change early in that chain must run the later steps. The
 * left end is the fixed one: the arc starts there and its middle line keeps the flat length. The
 * angle and radius from before the frame's first change are kept for mapping points in the
 * previous shape.
 */
#include "fx/BendingQuad.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

namespace {

// Angles are in radians. Below this limit the flat formulas are used, as the radius, width /
// angle, would grow without bound.
bool isStraight(float angle) { return std::fabs(angle) < 0.001f; }

// Along the quad, 0 at the right end and 1 at the left end.
float pairFraction(int i, int n) { return n > 1 ? float(i) / float(n - 1) : 0.0f; }

// Maps x to a share e of the arc, 0 at the left end and 1 at the right, and y to a distance from
// the centre (-halfLength, radius). With halfLength 10 and angle HALF_PI the radius is about
// 12.73: the right end (10, 0) has theta 0 and lands on (2.73, 12.73), while the left end stays
// put.
Vector bendPoint(Vector p, float angle, float radius, float halfLength, float width) {
    if (isStraight(angle) || std::fabs(width) < 0.0001f) return p;
    const float e = halfLength != 0.0f ? (p.x + halfLength) / (2.0f * halfLength) : 0.0f;
    const float theta = angle * e - HALF_PI;
    return Vector(std::cos(theta) * (radius - p.y) - halfLength, std::sin(theta) * (radius - p.y) + radius, p.z);
}

// Inverse of bendPoint: the direction from the centre gives back x and the distance gives back y.
// In its example, (2.73, 12.73) has phi 0 and r 12.73, so g is 1 and the result is (10, 0).
Vector straightenPoint(Vector p, float angle, float radius, float halfLength) {
    if (isStraight(angle)) return p;
    const float dx = p.x + halfLength;
    const float dy = p.y - radius;
    const float phi = std::atan2(dy, dx);
    const float r = std::sqrt(dx * dx + dy * dy);
    if (angle >= 0.0f) {
        const float g = (phi + HALF_PI) / angle;
        return Vector(2.0f * halfLength * g - halfLength, radius - r, p.z);
    }
    // A negative angle has a negative radius, so the point lies opposite to theta as seen from the
    // centre. Hence HALF_PI is subtracted instead of added, and r is added to the radius.
    const float g = (phi - HALF_PI) / angle;
    return Vector(2.0f * halfLength * g - halfLength, radius + r, p.z);
}

}  // namespace

BendingQuad::BendingQuad() { rebuildStrip(); }

void BendingQuad::rebuildStrip() {
    if (stripPairs < 1) stripPairs = 1;
    vertexBuffer.resize(2 * stripPairs);
    for (int i = 0; i < vertexBuffer.vertexCount; ++i) {
        vertexBuffer.data[i] = Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f};
    }
    updateSizeFromTexture();
}

void BendingQuad::updateSizeFromTexture() {
    // Without a texture there is no size to derive, so the vertices stay as they are and bend is
    // not run.
    if (!pTexture) return;
    const float tw = float(pTexture->width) * (uv.uRight - uv.uLeft);
    const float th = float(pTexture->height) * std::fabs(uv.vTop - uv.vBottom);
    const int n = vertexBuffer.vertexCount / 2;
    Vertex* v = vertexBuffer.data;
    if (!bRotatedTexture) {
        size.width = tw;
        size.height = th;
        halfLength = tw / 2.0f;
        halfThickness = th / 2.0f;
        for (int i = 0; i < n; ++i) {
            const float u = uv.uRight + pairFraction(i, n) * (uv.uLeft - uv.uRight);
            v[2 * i].u = u;
            v[2 * i].v = uv.vTop;
            v[2 * i + 1].u = u;
            v[2 * i + 1].v = uv.vBottom;
        }
    } else {
        // The texture's vertical axis runs along the quad here, so width and height swap, v
        // changes from pair to pair and u tells the two edges apart.
        size.width = th;
        size.height = tw;
        halfLength = th / 2.0f;
        halfThickness = tw / 2.0f;
        for (int i = 0; i < n; ++i) {
            const float t = uv.vTop + pairFraction(i, n) * (uv.vBottom - uv.vTop);
            v[2 * i].u = uv.uLeft;
            v[2 * i].v = t;
            v[2 * i + 1].u = uv.uRight;
            v[2 * i + 1].v = t;
        }
    }
    bend();
}

void BendingQuad::bend() {
    // The pairs the buffer really holds, in case stripPairs changed without a rebuild.
    const int n = vertexBuffer.vertexCount / 2;
    const float a = bendAngle;
    const float L = halfLength;
    const float T = halfThickness;
    Vertex* v = vertexBuffer.data;
    if (isStraight(a)) {
        for (int i = 0; i < n; ++i) {
            // Pairs run from right to left: with L 10 and three pairs, x is 10, 0, -10.
            const float x = L - 2.0f * L * pairFraction(i, n);
            v[2 * i].x = x;
            v[2 * i].y = T;
            v[2 * i + 1].x = x;
            v[2 * i + 1].y = -T;
            v[2 * i].z = v[2 * i + 1].z = 0.0f;
        }
    } else {
        // R * a equals the width, so the middle line keeps its length. A negative angle gives a
        // negative R and puts the centre below the quad. The straight branch leaves bendRadius
        // alone, as the point mappings return before using it.
        const float R = size.width / a;
        bendRadius = R;
        for (int i = 0; i < n; ++i) {
            const float theta = a * (1.0f - pairFraction(i, n)) - HALF_PI;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            v[2 * i].x = c * (R - T) - L;
            v[2 * i].y = s * (R - T) + R;
            v[2 * i + 1].x = c * (R + T) - L;
            v[2 * i + 1].y = s * (R + T) + R;
            v[2 * i].z = v[2 * i + 1].z = 0.0f;
        }
    }
    vertexBuffer.markWritten();
}

void BendingQuad::copyFrom(const Quad& other) {
    pTexture = other.pTexture;
    texelRect = other.texelRect;
    if (pTexture) uv = pTexture->pixelRectToUV(texelRect);
    updateSizeFromTexture();
}

void BendingQuad::setBendAngle(float angle) {
    // The shape at the start of the frame.
    if (lastBendFrame < OQA->frameCount) {
        lastBendFrame = OQA->frameCount;
        prevBendAngle = bendAngle;
        prevBendRadius = bendRadius;
    }
    // A tiny angle is straight; an unchanged one needs nothing.
    if (isStraight(angle)) angle = 0.0f;
    if (angle == bendAngle) return;
    bendAngle = angle;
    bend();
}

void BendingQuad::setOriginAlignment(unsigned anchor) {
    if (anchor > 9) return;
    const float w = size.width / 2.0f;
    const float h = size.height / 2.0f;
    // Keypad columns and rows: 1 2 3 at the bottom, 7 8 9 on top.
    static const float COLUMN[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static const float ROW[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    // The anchor is placed with the bend of this moment; a later setBendAngle does not move the
    // origin. Anchors 0 and 5 both give the centre.
    origin = localToSkin(Vector(COLUMN[anchor] * w, ROW[anchor] * h, 0.0f));
}

Vector BendingQuad::localToSkin(Vector p) const {
    return bendPoint(p, bendAngle, bendRadius, halfLength, size.width);
}

Vector BendingQuad::skinToLocal(Vector p) const { return straightenPoint(p, bendAngle, bendRadius, halfLength); }

Vector BendingQuad::localToSkinPrevious(Vector p) const {
    return bendPoint(p, prevBendAngle, prevBendRadius, halfLength, size.width);
}

Vector BendingQuad::skinToLocalPrevious(Vector p) const {
    // The saved shape belongs to this frame only if setBendAngle ran in it; otherwise the current
    // shape is used.
    if (lastBendFrame == OQA->frameCount) return straightenPoint(p, prevBendAngle, prevBendRadius, halfLength);
    return skinToLocal(p);
}

Vector BendingQuad::getBoundsCorner() const {
    // 2 * width / PI is how high the free end rises in a half circle: the radius is width / PI and
    // the end stands two radii up, about 200 for a width of 314.
    return Vector(-halfLength, halfThickness + 2.0f * size.width / PI, 0.0f);
}
