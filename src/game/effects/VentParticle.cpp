/*
 * Moves one puff between two points fixed at construction. Each tick recomputes position and scale
 * from the life fraction a, so just the swirl angle accumulates from frame to frame.
 */
#include "game/effects/VentParticle.h"

#include <cmath>

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

// speed acts as the whole distance covered in one life. start must stay declared before end, which
// is computed from it.
VentParticle::VentParticle(uint32_t colour, const Vector& at, float z, float speed, float angle, double rate_)
    : start(at.x, at.y, z),
      end(start + Vector(std::cos(angle), std::sin(angle), 0.0f) * speed),
      rate(rate_) {
    swirlAngle = TWO_PI * randomUnit();
    bSkipVisibility = true;
    color = colour;
    position = start;
    setTransform(findEffectSkin(L"particleVent:0"), &position, nullptr, nullptr, nullptr);
}

void VentParticle::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const float a = static_cast<float>(timeInState * rate);
    // Leaving here keeps 1 - a * a from going negative, which would mirror the puff and let it
    // grow again.
    if (a > 1.0f) {
        bDestroyRequested = true;
        return;
    }
    const Vector shrunk(1.0f - a * a, 1.0f - a * a, scale.z);
    swirlAngle += static_cast<float>(delta * 4.0 * rate);
    Vector at;
    interpolateVector(&at, start, end, 3, a);
    // Halfway through its life (a = 0.5) the puff circles at a radius of 10 units and is drawn at
    // scale 0.75.
    at += Vector(std::cos(swirlAngle), std::sin(swirlAngle), 0.0f) * (20.0f * a);
    setTransform(nullptr, &at, nullptr, &shrunk, nullptr);
}
