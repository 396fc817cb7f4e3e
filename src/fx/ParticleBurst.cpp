/*
 * Creates all its particles as children in the constructor and afterwards only waits for them to
 * go. The base tick runs before the child list is checked, so a burst made with count 0 asks for
 * removal on its first tick.
 */
#include "fx/ParticleBurst.h"

#include "fx/BurstParticle.h"
#include "fx/ParticleThrow.h"
#include "platform/ProgramRandom.h"

ParticleBurst::ParticleBurst(int count, bool bAligned, uint32_t colour, Texture* texture, float x, float y, float z,
                             float minDistance, float maxDistance, float direction, float spread, double minRate,
                             double maxRate, float minScale, float maxScale) {
    const Vector start(x, y, z);
    for (int i = 0; i < count; ++i) {
        const ParticleThrow t = ParticleThrow::draw(minDistance, maxDistance, direction, spread);
        // Drawn after the two draws inside ParticleThrow::draw; another order would change what
        // each particle gets from the shared generator.
        const float r3 = programRandomFraction();
        const float r4 = programRandomFraction();
        const double rate = minRate + r3 * (maxRate - minRate);
        const float scale = minScale + r4 * (maxScale - minScale);
        appendChild(new BurstParticle(bAligned, colour, texture, start, z, t.distance, t.angle, rate, scale));
    }
}

void ParticleBurst::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!firstChild) bDestroyRequested = true;
}
