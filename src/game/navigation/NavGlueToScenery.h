#pragma once
// Keeps its owner fixed against the scrolling scenery from where the
// previous command left off.
#include "game/navigation/NavCommand.h"

class NavGlueToScenery : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    Vector anchorPosition;
    // The scenery camera's look point at begin.
    Vector anchorLookPoint;

    // After the command's fields: anchorPosition and anchorLookPoint (x, y halves).
    void netSerializeState(Packet& packet) override;
    // The target moves against the scroll since begin.
    void step(double time, double delta) override;
    // Target and anchor := the start position, the start angle; the look
    // point is anchored.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    // targetAngle := angle (until begin replaces it).
    virtual void local_construct(float angle);
};
