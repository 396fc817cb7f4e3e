#pragma once
// One glint: the skin "glint:0" flying from its start to its end with an
// ease-out, spinning, and shrinking to nothing over its life.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class GlintParticle : public Renderable {
public:
    Vector start;
    Vector end;
    // Lives per second.
    double rate = 0.0;
    // Turn about z, radians; starts random and grows by 4 x rate per second.
    float spin = 0.0f;

    GlintParticle(Skin* skin, uint32_t colour, const Vector& start, const Vector& end, double rate);
    ~GlintParticle() override = default;

    void tick(double time, double delta) override;
};
