/*
 * Keeps a path together with a phase that tick advances and evaluateAt adds to each requested
 * fraction. The handlers and netSerializeState fill the state. This object's style and bLooping
 * are separate from the path's own fields: netPostReplicate copies the style across, and
 * local_closeLoop sets both loop flags. Evaluating a path without segments is fatal, so evaluateAt
 * and render test for that first.
 */
#include "game/paths/HelperBezierPath.h"

#include <cmath>
#include <string>

#include "engine/core/DebugFlags.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/ReceivedPacket.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(HelperBezierPath, 0x65285ca8u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(HelperBezierPath))

namespace {


// evaluateStyle is fatal for a style outside this range, so a received value is tested before it
// is kept.
bool isStyle(int32_t style) { return style >= BezierPath::STYLE_CUBIC && style <= BezierPath::STYLE_MIXED; }

}  // namespace

HelperBezierPath::HelperBezierPath() = default;

HelperBezierPath::~HelperBezierPath() = default;

// Stores the style in this object only; path.style takes it over in netPostReplicate.
void HelperBezierPath::local_construct(int32_t newStyle, float rate, float offset) {
    style = newStyle;
    phaseRate = rate;
    headingOffset = offset;
}

void HelperBezierPath::local_setLooping(bool bLoop) { bLooping = bLoop; }

void HelperBezierPath::local_addKnot(ReceivedPacket* from, Vector vertex, Vector tangent) {
    // The limit counts segments, not knots: the first knot creates none, so 1024 segments mean
    // 1025 knots. refuse is asked only once the limit is reached, and the knot is dropped only if
    // it returns true.
    if (path.getSegmentCount() >= BezierPath::maxPeerSegments &&
        ReceivedPacket::refuse(from, L"HelperBezierPath: too many path segments"))
        return;
    path.addKnot(vertex, tangent);
}

void HelperBezierPath::local_closeLoop(ReceivedPacket* from) {
    // Leaving here keeps bLooping unchanged, so a path that could not be closed does not start
    // wrapping its phase.
    if (path.segments.isEmpty()) {
        ReceivedPacket::payloadLine(from, L"local_closeLoop", L"a path without a segment cannot be closed.");
        return;
    }
    path.closeLoop();
    bLooping = true;
}

// The step is computed in double and narrowed when stored.
void HelperBezierPath::tick(double time, double delta) {
    // The children.
    OqaBase::tick(time, delta);
    // The phase moves by its rate.
    phase = static_cast<float>(static_cast<double>(phase) + static_cast<double>(phaseRate) * delta);
    // Wrapped or clamped.
    if (bLooping) {
        // The sign is taken before fmod, which keeps it: a phase of -0.25 becomes 0.75. A whole
        // negative value such as -1 ends at 1 rather than 0, so the range includes both ends.
        const bool bNegative = phase < 0.0f;
        phase = std::fmod(phase, 1.0f);
        if (bNegative) phase += 1.0f;
    } else if (phase < 0.0f) {
        phase = 0.0f;
    } else if (phase > 1.0f) {
        phase = 1.0f;
    }
}

Vector HelperBezierPath::evaluateAt(float fraction, float* heading) const {
    if (path.segments.isEmpty()) {
        if (heading) *heading = 0.0f;
        return Vector();
    }
    // The fraction with the phase, wrapped or clamped.
    double y = static_cast<double>(fraction) + static_cast<double>(phase);
    if (bLooping) {
        // Same wrapping as in tick, applied to the sum: fraction 0.8 with phase 0.5 gives 0.3 on a
        // loop, while an open path stops at 1.
        const bool bNegative = y < 0.0;
        y = std::fmod(y, 1.0);
        if (bNegative) y += 1.0;
    } else {
        y = y < 0.0 ? 0.0 : (y > 1.0 ? 1.0 : y);
    }
    // The point on the curve, turned by the heading offset.
    const Vector p = path.evaluateStyleFraction(static_cast<float>(y), heading, false, false);
    // The offset changes the heading only, not the point, and the sum is not wrapped again.
    if (heading) *heading += headingOffset;
    return p;
}

// The path's own serialized state carries no style, so it has to be copied once the fields have
// been read.
void HelperBezierPath::netPostReplicate() { path.style = style; }

// Reading and writing share this sequence, so a field added or moved here changes the layout for
// both sides.
void HelperBezierPath::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    path.netSerializeState(packet);
    packet.doInt(&style);
    // Only a reader checks. Falling back to cubic leaves a style that can be evaluated even after
    // the packet is marked malformed.
    if (!packet.bWriting && !isStyle(style)) {
        packet.setError(L"HelperBezierPath: unknown path style");
        style = BezierPath::STYLE_CUBIC;
    }
    packet.doHalf(&headingOffset);
    packet.doHalf(&phaseRate);
    packet.doHalf(&phase);
    packet.doBool(&bLooping);
}

void HelperBezierPath::render() {
    if (!(OQA->debugLevel & DEBUG_GAME_HELPERS) || path.segments.isEmpty()) return;
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext) return;
    FontQuad* font = static_cast<FontQuad*>(OQA->pResourceManager->find(L"fontSmall", true));
    const int centred = FontQuad::CENTER_X | FontQuad::CENTER_Y;
    // The chords, grey to white, and the marker on them.
    if (style == BezierPath::STYLE_LINEAR || style == BezierPath::STYLE_MIXED) {
        graphics->resetWorldTransform();
        VertexBuffer strip(128);
        // Dividing by 127 makes the last vertex land on the path's end.
        for (int i = 0; i < 128; ++i) {
            const Vector p = path.evaluateLinearFraction(static_cast<float>(i) / 127.0f, nullptr, false, false);
            uint32_t color = 0;
            lerpColor(&color, 0xff808080u, 0xffffffffu, static_cast<float>(i) / 127.0f);
            strip.data[i] = Vertex{0.0f, 0.0f, color, p.x, p.y, p.z};
        }
        strip.markWritten();
        strip.draw(nullptr, VertexBuffer::PRIM_LINE_STRIP);
        // The marker shows the bare phase, the place where fraction 0 currently lies. A mixed
        // style draws this block and the next, so it gets a marker on the chords and another on
        // the curve.
        font->drawText(0xc0ffffffu, centred, L"+", path.evaluateLinearFraction(phase, nullptr, false, false));
    }
    // The curve's own display and the marker on it.
    if (style == BezierPath::STYLE_CUBIC || style == BezierPath::STYLE_MIXED) {
        path.render();
        font->drawText(0xc0ffffffu, centred, L"+", path.evaluateFraction(phase, nullptr, false, false));
    }
}
