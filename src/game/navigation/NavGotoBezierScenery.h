#pragma once
// A Bezier move whose path stays fixed in the scrolling scenery.
#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierScenery : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // Level position of the path's own editor object; the knots are
    // relative to it. Set on every peer by the program's builder.
    Vector pathOrigin;

    // The path shifted by pathOrigin minus the camera's look point.
    void render() override;
    // After the path move's fields: pathOrigin (x, y halves).
    void netSerializeState(Packet& packet) override;
    // The path move's step, then shifted by pathOrigin minus the scenery
    // camera's look point.
    void step(double time, double delta) override;
    // Refuses a peer's command when no scenery level is loaded.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
};
