#pragma once
// A Bezier move whose first knot is moved, at the start, to where the
// previous command left off, leaving along the start angle.
#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierFromHere : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // Length of the first knot's control offset.
    float startTangentLength = 0.0f;

    // After the path move's fields: startTangentLength (half).
    void netSerializeState(Packet& packet) override;
    // Knot 0 := the start position with the start angle, then the path
    // move's begin.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct2(bool bTimeBased, float speed, float startTangentLength);
};
