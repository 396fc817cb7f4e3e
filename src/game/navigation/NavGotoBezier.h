#pragma once
// Moves along a cubic Bezier path the command holds, from one fraction of
// its length to another, in a set time or at a set speed.
#include <cstdint>

#include "game/navigation/NavMove.h"
#include "game/paths/BezierPath.h"

class ReceivedPacket;

class NavGotoBezier : public NavMove {
    OQA_DECLARE_CLASS();

public:
    // Owned; empty at construction.
    BezierPath path;
    // 0 cubic, 1 straight chords, 2 chords with the curve's angle; copied
    // into the path, whose state does not carry it.
    int32_t style = 0;
    // Fractions of the path's length where the move begins and ends; the
    // stop may lie before the start and, on a closed path, outside 0..1.
    float startCurveA = 0.0f;
    float stopCurveA = 1.0f;

    // The path as a grey-to-white line (debug drawing).
    void render() override;
    // After the move's fields: the path, style, startCurveA, stopCurveA.
    void netSerializeState(Packet& packet) override;
    // The path's style := style.
    void netPostReplicate() override;
    // The move's step, then the target on the path at the eased fraction.
    void step(double time, double delta) override;
    // progress := 0; the rate from the speed and the length of the range.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;

    // The fraction of the path at which the command stands.
    float getPathFraction() const;

    void local_setStyle(int32_t style);
    void local_addKnot(ReceivedPacket* from, Vector point, Vector controlOffset);
    // Nothing on a path without segment (a line of the received packet's
    // budget, from a peer).
    void local_closeLoop(ReceivedPacket* from = nullptr);
    void local_setCurveRange(float startCurveA, float stopCurveA);

protected:
    // Whether the path can be evaluated; a client whose server sent a
    // path without segments leaves the target where it is.
    bool hasPath();
    // The path's point and heading at a fraction of its length, in style.
    Vector evaluatePath(float fraction, float* heading);
    // 32 points of the whole path, shifted, through the formation's
    // transform, as a grey-to-white line.
    void drawPath(Vector shift);
};
