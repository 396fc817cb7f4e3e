#pragma once
// Holds the start position and turns the angle at a constant rate; the
// server realigns the clients' angle every hundredth network tick.
#include "game/navigation/NavCommand.h"

class NavSpin : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // Radians per second.
    float turnRate = 0.0f;

    // After the command's fields: turnRate (half).
    void netSerializeState(Packet& packet) override;
    void step(double time, double delta) override;
    // Target := the start position and angle.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct(float turnRate);

    void local_setAngle(float angle);
};
