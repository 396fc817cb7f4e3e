#pragma once
// An invisible replicated path with a moving phase: every position handed
// out is offset by the phase, so enemies placed on it slide along together.
// Its knots arrive by remote calls, so every peer holds the same curve.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/paths/BezierPath.h"

class ReceivedPacket;

class HelperBezierPath : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    BezierPath path;
    // Evaluation style of the path: 0 cubic, 1 linear, 2 mixed.
    int32_t style = 0;
    // Radians added to every heading handed out.
    float headingOffset = 0.0f;
    // Phase change per second.
    float phaseRate = 0.0f;
    // Added to every fraction asked for.
    float phase = 0.0f;
    // The phase and every evaluated fraction wrap modulo 1 instead of being clamped.
    bool bLooping = false;

    HelperBezierPath();
    ~HelperBezierPath() override;

    // Advances the phase by its rate.
    void tick(double time, double delta) override;
    // Debug display (engine debug bit 0x100): the curve and the phase marker.
    void render() override;
    // OqaBase's, the path's, style, heading offset, phase rate, phase,
    // bLooping. A style outside 0..2 marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // The path takes this object's style.
    void netPostReplicate() override;

    // Their handlers. From a peer, a style outside 0..2 or a knot past
    // BezierPath::maxPeerSegments segments is refused (the packet is malformed).
    virtual void local_construct(int32_t style, float phaseRate, float headingOffset);
    void local_setLooping(bool bLoop);
    void local_addKnot(ReceivedPacket* from, Vector vertex, Vector tangent);
    // The path's closeLoop and a looping phase; nothing on a path without
    // segment (a line of the received packet's budget, from a peer).
    void local_closeLoop(ReceivedPacket* from = nullptr);

    // Position (and heading plus the heading offset) at fraction + phase;
    // (0, 0, 0) and heading 0 on a path without segment.
    Vector evaluateAt(float fraction, float* heading) const;
};
