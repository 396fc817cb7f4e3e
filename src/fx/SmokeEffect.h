#pragma once
// A burst of smoke puffs (the texture "smoke"), not aligned to their flight.
#include "fx/ParticleBurst.h"

class SmokeEffect : public ParticleBurst {
public:
    SmokeEffect(int count, uint32_t colour, float x, float y, float z, float minDistance, float maxDistance,
                    float direction, float spread, double minRate, double maxRate, float minScale, float maxScale);
    ~SmokeEffect() override = default;
};
