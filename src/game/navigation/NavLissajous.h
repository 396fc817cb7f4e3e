#pragma once
// Loops around its start position on a 3:2 Lissajous figure whose size
// shrinks to nothing at a decay rate; the command then ends.
#include "fx/InterpolatedValue.h"
#include "game/navigation/NavCommand.h"

class NavLissajous : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // The start position, taken at begin.
    Vector centre;
    // Half the width and height at full amplitude.
    float figureSize = 0.0f;
    // Cycles per second.
    float figureSpeed = 0.0f;
    // Share of figureSize: from 1 to 0 at the decay rate.
    InterpolatedValue figureAmplitude{1, true, false, 0.0f};
    // Fractions of a cycle.
    float startPhase = 0.0f;
    float figurePhase = 0.0f;

    // After the command's fields: centre (x, y halves), size, speed, the
    // amplitude without its curve, startPhase, figurePhase.
    void netSerializeState(Packet& packet) override;
    void step(double time, double delta) override;
    // centre := the start position, target angle := the start angle, the
    // phase to startPhase, the amplitude from 1 towards 0.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    // A decay rate other than 0 also sets the duration to 1 / rate.
    virtual void local_construct(float size, float speed, float decayRate, float phase);
};
