/*
 * Hands its arguments on to ParticleBurst, which does all the work.
 */
#include "fx/SmokeEffect.h"

#include "fx/ParticleThrow.h"

// The texture is looked up before the base constructor runs, so before the first particle is made.
SmokeEffect::SmokeEffect(int count, uint32_t colour, float x, float y, float z, float minDistance,
                                 float maxDistance, float direction, float spread, double minRate, double maxRate,
                                 float minScale, float maxScale)
    : ParticleBurst(count, false, colour, findEffectTexture(L"smoke"), x, y, z, minDistance, maxDistance,
                    direction, spread, minRate, maxRate, minScale, maxScale) {}
