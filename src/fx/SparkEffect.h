#pragma once
// A shower of spark streaks around a core flare that shrinks away in a
// quarter of a second; it removes itself once the core and every spark are gone.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class SparkEffect : public Renderable {
public:
    float coreSize = 0.0f;

    // Colour 0: white "spark:1" sparks around an orange core; otherwise
    // "spark:0" sparks and the core in that colour.
    SparkEffect(int count, uint32_t colour, float x, float y, float z, float minDistance, float maxDistance,
                float direction, float spread, double rate, float coreSize);
    ~SparkEffect() override = default;

    void tick(double time, double delta) override;
    // The sparks, then the core over them.
    void render() override;
};
