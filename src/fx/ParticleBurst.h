#pragma once
// An emitter that throws a burst of textured particles outwards from a
// point; it removes itself once its last particle is gone.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class Texture;

class ParticleBurst : public OqaBase {
public:
    // Every particle is made here. Angles in radians (spread is the cone's
    // full width), rates in lives per second.
    ParticleBurst(int count, bool bAligned, uint32_t colour, Texture* texture, float x, float y, float z,
                  float minDistance, float maxDistance, float direction, float spread, double minRate,
                  double maxRate, float minScale, float maxScale);
    ~ParticleBurst() override = default;

    // The particles; then, when none is left, the emitter asks for deletion.
    void tick(double time, double delta) override;
};
