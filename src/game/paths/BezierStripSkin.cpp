/*
 * Builds a textured ribbon from pairs of vertices, one pair per cross-section, with the left edge
 * at index 2i and the right edge at 2i + 1. setRefQuad writes texture coordinates and colours and
 * then calls rebuildStrip, which writes positions and the box; the other setters store their value
 * and rebuild positions only. Until a reference quad is set, rebuildStrip returns without doing
 * anything. Hit tests read the finished vertices rather than the path.
 */
#include "game/paths/BezierStripSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/gfx/MathConstants.h"
#include "game/paths/SkinPath.h"

BezierStripSkin::BezierStripSkin(const SkinPath* p) : path(p) {
    // Two vertices for each of the eight default cross-sections.
    vertexBuffer.resize(16);
    rebuildStrip();
}

BezierStripSkin::~BezierStripSkin() = default;

float BezierStripSkin::sampleFraction(int32_t i) const {
    // Dividing by n - 1 places the last cross-section at the path's end: with 8 of them, i = 7
    // gives 1. A single one sits at 0, which avoids a division by zero.
    return deformSegments > 1 ? static_cast<float>(i) / static_cast<float>(deformSegments - 1) : 0.0f;
}

void BezierStripSkin::setDeformSegments(int32_t n) {
    deformSegments = std::max(n, 1);
    vertexBuffer.resize(2 * deformSegments);
    rebuildStrip();
}

void BezierStripSkin::setSkinMap1to1(bool b) {
    bSkinMap1to1 = b;
    rebuildStrip();
}

// pRefQuad must be stored before the closing rebuildStrip, which does nothing without it. After
// setDeformSegments, this call is what fills the texture coordinates and colours again.
void BezierStripSkin::setRefQuad(Quad* quad) {
    if (!quad) {
        OQA_LOG(L"no reference quad; the strip stays as it is.");
        return;
    }
    // The quad's texture and texture coordinates.
    pRefQuad = quad;
    pTexture = quad->pTexture;
    uv = quad->uv;
    const float uA = uv.uLeft, vA = uv.vTop, uB = uv.uRight, vB = uv.vBottom;
    // The texture u per cross-section.
    const float repeats = quad->size.width != 0.0f ? path->skinPathLength() / quad->size.width : 0.0f;
    for (int32_t i = 0; i < deformSegments; ++i) {
        const float f = sampleFraction(i);
        // Both mappings run backwards along the path. A path of 300 with a quad 100 wide goes from
        // u = 3 at the start to 0 at the end; the stretched form goes from uRight to uLeft.
        const float u = bSkinMap1to1 ? repeats * (1.0f - f) : uB + (uA - uB) * f;
        Vertex& left = vertexBuffer.data[2 * i];
        Vertex& right = vertexBuffer.data[2 * i + 1];
        left.u = right.u = u;
        left.v = vA;
        right.v = vB;
        left.color = right.color = 0xffffffffu;
    }
    // The positions follow the path.
    rebuildStrip();
}

void BezierStripSkin::setSkinThicknessScale(float s) {
    skinThicknessScale = s;
    rebuildStrip();
}

void BezierStripSkin::setSkinBulge(float b) {
    skinBulge = b;
    rebuildStrip();
}

void BezierStripSkin::setSkinOffcenter(float o) {
    skinOffcenter = o;
    rebuildStrip();
}

void BezierStripSkin::rebuildStrip() {
    // Nothing to build without a reference quad.
    if (!pRefQuad) return;
    // Running maxima.
    float width = 0.0f, height = 0.0f;
    // Each cross-section.
    const float h = pRefQuad->size.height;
    for (int32_t i = 0; i < deformSegments; ++i) {
        const float f = sampleFraction(i);
        // With a bulge of 0.5 the factor is 0.5 at both ends and 1 in the middle, before the
        // thickness scale.
        const float w = ((1.0f - skinBulge) + skinBulge * std::sin(PI * f)) * skinThicknessScale;
        float heading = 0.0f;
        const Vector p = path->evaluateFraction(f, &heading, false, false);
        // A quarter turn added to the heading gives the unit normal towards the left edge.
        const float nx = std::cos(heading + HALF_PI);
        const float ny = std::sin(heading + HALF_PI);
        // The two shares add up to h * w: a height of 64, w = 1 and an offcenter of 0.25 put 16 on
        // the left and 48 on the right.
        const float dLeft = h * w * skinOffcenter;
        const float dRight = h * w * (1.0f - skinOffcenter);
        Vertex& left = vertexBuffer.data[2 * i];
        Vertex& right = vertexBuffer.data[2 * i + 1];
        left.x = p.x + dLeft * nx;
        left.y = p.y + dLeft * ny;
        left.z = p.z;
        right.x = p.x - dRight * nx;
        right.y = p.y - dRight * ny;
        right.z = p.z;
        // Absolute values make the box symmetric about the origin, so a path lying wholly on one
        // side still widens it on both.
        width = std::max(width, std::fabs(p.x));
        height = std::max(height, std::fabs(p.y));
    }
    // A box that holds the centre line and half the full thickness.
    const float half = skinThicknessScale * h * 0.5f;
    size.width = (width + half) * 2.0f;
    size.height = (height + half) * 2.0f;
    // Drawn anew.
    vertexBuffer.markWritten();
}

bool BezierStripSkin::isPointOver(float x, float y) const {
    // The skin's own rectangle.
    if (!Skin::isPointOver(x, y)) return false;
    if (!pRefQuad) return false;
    // Near the midpoint of some cross-section.
    const float r = skinThicknessScale * pRefQuad->size.height * 0.5f;
    for (int32_t i = 0; i < deformSegments; ++i) {
        const Vertex& a = vertexBuffer.data[2 * i];
        const Vertex& b = vertexBuffer.data[2 * i + 1];
        const float dx = x - (a.x + b.x) * 0.5f;
        const float dy = y - (a.y + b.y) * 0.5f;
        const float dz = -(a.z + b.z) * 0.5f;
        if (dx * dx + dy * dy + dz * dz < r * r) return true;
    }
    return false;
}
