#pragma once
// A Bezier move whose chosen knots keep their place in the scrolling
// scenery between construction and start.
#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierGlued : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // Set on every peer by the program's builder.
    bool bGlueFirstPoint = false;
    bool bGlueLastPoint = false;
    bool bGlueAllPoints = false;
    // The scenery camera's look point at construction.
    Vector anchorLookPoint;

    // After the path move's fields: the three flags (bits), then
    // anchorLookPoint (x, y halves).
    void netSerializeState(Packet& packet) override;
    // The glued knots move against the scroll since construction, then the
    // path move's begin.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    // The move's construct, then the look point is anchored.
    // Its own construct record has no sender: NavMove::construct reaches
    // this override.
    void local_construct(ReceivedPacket* from, bool bTimeBased, float speed) override;
};
