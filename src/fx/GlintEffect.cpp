/*
 * Creates its glints as children in the constructor; after that it only ticks them and asks for
 * its own removal when the child list is empty.
 */
#include "fx/GlintEffect.h"

#include <cmath>

#include "fx/GlintParticle.h"
#include "fx/ParticleThrow.h"

GlintEffect::GlintEffect(int count, uint32_t colour, float x, float y, float z, float minDistance, float maxDistance,
                         float direction, float spread, double rate) {
    // Looked up once and shared by the glints; a count of 0 or less needs no skin, as the loop
    // doesn't run.
    Skin* skin = count > 0 ? findEffectSkin(L"glint:0") : nullptr;
    const Vector start(x, y, z);
    for (int i = 0; i < count; ++i) {
        const ParticleThrow t = ParticleThrow::draw(minDistance, maxDistance, direction, spread);
        const Vector end = start + Vector(std::cos(t.angle), std::sin(t.angle), 0.0f) * t.distance;
        appendChild(new GlintParticle(skin, colour, start, end, rate));
    }
}

void GlintEffect::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!firstChild) bDestroyRequested = true;
}
