#pragma once
// Holds a position fixed in the scrolling scenery from its construction on.
#include "game/navigation/NavCommand.h"

class NavStaticJIT : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // The held position, as constructed.
    Vector anchorPosition;
    // The scenery camera's look point at construction.
    Vector anchorLookPoint;

    // After the command's fields: anchorPosition and anchorLookPoint (x, y halves).
    void netSerializeState(Packet& packet) override;
    // The target moves against the scroll since construction.
    void step(double time, double delta) override;
    // Target and anchor := the arguments; the look point is anchored.
    virtual void local_construct(ReceivedPacket* from, Vector position, float angle);
};
