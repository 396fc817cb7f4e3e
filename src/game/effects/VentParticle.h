#pragma once
// A swirling puff of a vent: eases out along its throw while it circles
// ever wider and shrinks to nothing.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class VentParticle : public Renderable {
public:
    Vector start;
    Vector end;
    // Lives per second.
    double rate = 0.0;
    // Radians; turns four times the rate a second.
    float swirlAngle = 0.0f;

    VentParticle(uint32_t colour, const Vector& position, float z, float speed, float angle, double rate);
    ~VentParticle() override = default;

    void tick(double time, double delta) override;
};
