#pragma once
// An emitter of glints thrown outwards from a point, all at one rate; it
// removes itself once its last glint is gone.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class GlintEffect : public OqaBase {
public:
    // Angles in radians (spread is the cone's full width), rate in lives per second.
    GlintEffect(int count, uint32_t colour, float x, float y, float z, float minDistance, float maxDistance,
                float direction, float spread, double rate);
    ~GlintEffect() override = default;

    void tick(double time, double delta) override;
};
