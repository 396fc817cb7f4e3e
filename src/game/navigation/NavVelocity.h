#pragma once
// Drifts at a constant velocity from where the previous command left off;
// optionally the server removes an owner that has drifted off screen.
#include "game/navigation/NavCommand.h"

class NavVelocity : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // The server removes the owner once it is off screen and moving away.
    bool bRemoveOutside = false;
    // World units per second.
    Vector velocity;

    // After the command's fields: velocity (x, y halves), bRemoveOutside (bit).
    void netSerializeState(Packet& packet) override;
    // The target moves by velocity * dt; then the server's removal test.
    void step(double time, double delta) override;
    // Target := the start position, angle := the velocity's direction.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct(bool bRemoveOutside, Vector velocity);

private:
    // Off screen and not heading back: the owner is marked for removal.
    void server_removeOutside();
};
