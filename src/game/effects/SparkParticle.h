#pragma once
// A spark thrown by a hit: flies under gravity in a time scale of its own,
// spins, optionally shrinks away, and ends once outside the view (as the last
// render, or the last tick's own test where nothing draws, found it).
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class SparkParticle : public Renderable {
public:
    // The flight's own position; copied into the drawn one every tick.
    Vector flightPosition;
    Vector velocity;
    float size = 0.0f;
    bool bFade = false;
    // Scales the flight and the fade: 2 runs them twice as fast.
    double timeFactor = 1.0;
    // Scaled ages per second of the fade.
    double fadeRate = 0.0;
    // Radians per second, signed.
    float spin = 0.0f;

    // advance: seconds of flight already done at birth.
    SparkParticle(Skin* skin, bool bFade, const Vector& position, float z, float angle, float speed, float scale,
                  double timeFactor, double advance);
    ~SparkParticle() override = default;

    void tick(double time, double delta) override;
};
