#pragma once
// A burst of explosion sprites (the texture "explosion"), not aligned to their flight.
#include "fx/ParticleBurst.h"

class ExplosionEffect : public ParticleBurst {
public:
    ExplosionEffect(int count, uint32_t colour, float x, float y, float z, float minDistance, float maxDistance,
                    float direction, float spread, double minRate, double maxRate, float minScale, float maxScale);
    ~ExplosionEffect() override = default;
};
