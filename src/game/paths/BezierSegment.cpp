/*
 * Evaluates one cubic piece between two knots. Points and chord points are computed directly from
 * the knots on each call, while headings and length come from a table that rebuildSamples fills.
 * The constructor runs it once; code that changes startKnot or endKnot has to run it again, or
 * length and interpolateAngle keep describing the old curve.
 */
#include "game/paths/BezierSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/VertexBuffer.h"

namespace {

float headingOf(Vector d) { return std::atan2(d.y, d.x); }

float distance3(Vector a, Vector b) {
    const Vector d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Into 0..2 pi.
float wrapPositive(float a) {
    // fmod keeps the sign of its first argument, so a heading of -pi/2 stays negative here and
    // needs the added turn to become 3 pi/2.
    float r = std::fmod(a, TWO_PI);
    if (r < 0.0f) r += TWO_PI;
    return r;
}

void setVertex(Vertex& v, Vector p, uint32_t color) {
    v.u = v.v = 0.0f;
    v.color = color;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

}  // namespace

BezierSegment::BezierSegment(const BezierKnot& start, const BezierKnot& end) : startKnot(start), endKnot(end) {
    angles.reserve(8);
    rebuildSamples();
}

BezierSegment::~BezierSegment() = default;

Vector BezierSegment::getPoint(float t) const {
    Vector p;
    bezierPoint(&p, startKnot.vertex, startKnot.tangent, endKnot.vertex, endKnot.tangent, t);
    return p;
}

Vector BezierSegment::getChordPoint(float t) const {
    Vector p;
    interpolateVector(&p, startKnot.vertex, endKnot.vertex, 1, t);
    return p;
}

float BezierSegment::getChordHeading() const { return headingOf(endKnot.vertex - startKnot.vertex); }

void BezierSegment::rebuildSamples() {
    // Start afresh from the start vertex.
    angles.clear();
    length = 0.0f;
    Vector previous = startKnot.vertex;
    // Seven forward chords of one 128th and seven length chords.
    for (int i = 0; i < 7; ++i) {
        // At i = 0 the point is the start vertex itself, so that pass adds no length; six passes
        // and the closing chord give the seven. The largest parameter used is 6/7 + 1/128, about
        // 0.865, so the forward step never runs past the end of the curve.
        const float t = static_cast<float>(i) / 7.0f;
        const Vector p = getPoint(t);
        const Vector q = getPoint(t + 0.0078125f);
        angles.push_back(headingOf(q - p));
        length += distance3(previous, p);
        previous = p;
    }
    // The end heading: the end tangent, or the last chord without one.
    const Vector zero;
    // A zero tangent has no direction for atan2 to measure. previous holds B(6/7) at this point,
    // so the last chord stands in for it.
    if (endKnot.tangent == zero)
        angles.push_back(headingOf(endKnot.vertex - previous));
    else
        angles.push_back(headingOf(endKnot.tangent));
    // The last chord.
    length += distance3(previous, endKnot.vertex);
}

float BezierSegment::interpolateAngle(float t) const {
    // NaN takes the start, like a value below 0.
    if (!(t > 0.0f)) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    // Eight samples bound seven intervals: t = 0.5 gives s = 3.5, which is halfway between
    // angles[3] and angles[4].
    const float s = 7.0f * t;
    const int i = static_cast<int>(s);
    // At t = 1 there is no following sample to blend with, so the last one is returned as stored,
    // without wrapping.
    if (i >= 7) return angles[7];
    float a = wrapPositive(angles[i]);
    const float b = wrapPositive(angles[i + 1]);
    const float f = std::fmod(s, 1.0f);
    // Moving a by a full turn keeps the blend from going the long way round. With a = 6.2 and b =
    // 0.1, a becomes about -0.08 and the halfway heading is about 0.01 instead of 3.15.
    if (b - a > PI)
        a += TWO_PI;
    else if (a - b > PI)
        a -= TWO_PI;
    return a + f * (b - a);
}

void BezierSegment::render() {
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext) return;
    // World coordinates.
    graphics->resetWorldTransform();

    // The curve as 32 points.
    VertexBuffer points(32);
    // Dividing by 31 puts the last of the 32 points exactly at t = 1.
    for (int i = 0; i < 32; ++i) setVertex(points.data[i], getPoint(static_cast<float>(i) / 31.0f), 0xff0000ffu);
    points.markWritten();
    points.draw(nullptr, VertexBuffer::PRIM_POINTS);

    // Both tangents, and the heading marker, once along the curve every eight seconds.
    const float t = std::clamp(static_cast<float>(std::fmod(OQA->getFrameTime() * 0.125, 1.0)), 0.0f, 1.0f);
    const float h = interpolateAngle(t);
    const Vector marker = getPoint(t);
    VertexBuffer lines(6);
    setVertex(lines.data[0], startKnot.vertex, 0xff004000u);
    setVertex(lines.data[1], startKnot.vertex + startKnot.tangent, 0xff00ff00u);
    setVertex(lines.data[2], endKnot.vertex, 0xff004000u);
    setVertex(lines.data[3], endKnot.vertex + endKnot.tangent, 0xff00ff00u);
    setVertex(lines.data[4], marker, 0xff004000u);
    setVertex(lines.data[5], marker + Vector(std::cos(h), std::sin(h)) * 64.0f, 0xff00ff00u);
    lines.markWritten();
    lines.draw(nullptr, VertexBuffer::PRIM_LINES);

    // The start symbol, drawn once.
    Skin* symbol = static_cast<Skin*>(OQA->pResourceManager->find(L"editor_symbols:5", true));
    Renderable stamp;
    stamp.color = 0x8000ff80u;
    const Vector start = getPoint(0.0f);
    stamp.setTransform(symbol, &start, nullptr, nullptr, nullptr);
    stamp.render();
}
