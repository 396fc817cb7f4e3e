/*
 * Only forwards to ParticleBurst: the false after the count and the looked-up texture are fixed
 * here, the rest comes from the caller.
 */
#include "fx/ExplosionEffect.h"

#include "fx/ParticleThrow.h"

ExplosionEffect::ExplosionEffect(int count, uint32_t colour, float x, float y, float z, float minDistance,
                                 float maxDistance, float direction, float spread, double minRate, double maxRate,
                                 float minScale, float maxScale)
    : ParticleBurst(count, false, colour, findEffectTexture(L"explosion"), x, y, z, minDistance, maxDistance,
                    direction, spread, minRate, maxRate, minScale, maxScale) {}
