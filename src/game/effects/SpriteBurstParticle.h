#pragma once
// A curving spark: a streak that flies along its heading, turns by minus the
// cosine of its starting angle over its life (sideways sparks droop, upright
// ones fly straight) and grows to its full length at half its life.
#include "engine/gfx/Renderable.h"

class SpriteBurstParticle : public Renderable {
public:
    // Lives per second.
    double rate = 0.0;
    float size = 1.0f;
    // Units per second.
    float speed = 0.0f;
    // Radians per unit of age.
    float turnRate = 0.0f;
    // Units at full length.
    float length = 0.0f;

    SpriteBurstParticle(Skin* skin, const Vector& position, float z, float angle, float speed, float size,
                        double rate);
    ~SpriteBurstParticle() override = default;

    void tick(double time, double delta) override;
};
