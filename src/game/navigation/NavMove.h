#pragma once
// Base of the commands that travel from a start to an end: progress runs
// from 0 to 1 at progressRate per second and the command is done at 1.
#include <cstdint>

#include "game/navigation/NavCommand.h"

class NavMove : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // speed is a progress rate rather than world units per second.
    bool bTimeBased = false;
    float speed = 0.0f;
    // Set by the concrete move at begin.
    float progressRate = 0.0f;
    float progress = 0.0f;
    // Curve applied to progress before it becomes a place on the way.
    int32_t curveEasing = 1;

    // After the command's fields: bTimeBased (bit), speed, progressRate,
    // progress (halves), curveEasing.
    void netSerializeState(Packet& packet) override;
    // progress += progressRate * dt, finished at 1, clamped to 0..1.
    void step(double time, double delta) override;
    // progress := 0.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct(ReceivedPacket* from, bool bTimeBased, float speed);

    void local_setCurveEasing(ReceivedPacket* from, int32_t kind);

    // progressRate for a way of that length: speed itself when time-based,
    // else speed / length. A way of zero length is run in one step; speed 0
    // gives 0 whatever the length.
    float rateForLength(double length) const;
    // speed / length as a progress rate; the same rules for a way of zero
    // length and for speed 0.
    static float rateOver(float speed, double length);
    // progress shaped by curveEasing.
    float easedProgress() const;
};
