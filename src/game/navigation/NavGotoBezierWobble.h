#pragma once
// A Bezier move that swings across its path, optionally turning the
// heading with the swing.
#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierWobble : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // World units.
    float wobbleAmplitude = 0.0f;
    // Radians of wobble phase per second.
    double wobbleFrequency = 0.0;
    // Share 0..1 of the swing that turns the heading.
    float wobbleTilt = 0.0f;
    // Radians.
    float wobblePhase = 0.0f;

    // After the path move's fields: amplitude, frequency, tilt, phase (halves).
    void netSerializeState(Packet& packet) override;
    void step(double time, double delta) override;
    // Handlers of the records in NavGotoBezierWobbleRPCs.h.
    virtual void local_construct2(bool bTimeBased, float speed, float amplitude, double frequency, float phase,
                                  float tilt);
};
