#pragma once
// Moves in a straight line from where the previous command left off to a
// point.
#include "game/navigation/NavMove.h"

class NavGotoPoint : public NavMove {
    OQA_DECLARE_CLASS();

public:
    Vector startPoint;
    Vector targetPoint;

    // One grey-to-white line from startPoint to targetPoint (debug drawing).
    void render() override;
    // After the move's fields: startPoint and targetPoint (x, y halves).
    void netSerializeState(Packet& packet) override;
    // The move's step, then the target on the line at the eased progress.
    void step(double time, double delta) override;
    // startPoint := the start position; the angle along the line; the rate
    // from the speed and the line's length.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct2(bool bTimeBased, float speed, Vector target);
};
