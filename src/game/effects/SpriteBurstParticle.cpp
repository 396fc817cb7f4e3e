/*
 * Moves one streak by small steps: each tick turns the heading, advances along the new heading,
 * and sets the stretch from the spark's age. Position and rotation carry over between ticks, while
 * the stretch is worked out afresh.
 */
#include "game/effects/SpriteBurstParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"

SpriteBurstParticle::SpriteBurstParticle(Skin* skin, const Vector& at, float z, float angle, float speed_, float size_,
                                         double rate_)
    : rate(rate_), size(size_), speed(speed_) {
    // Angle 0 gives -1 and angle PI gives +1, both of which bend the path downward; PI / 2 gives
    // 0.
    turnRate = -std::cos(angle);
    length = std::min(speed * 0.5f, 50.0f);
    bSkipVisibility = true;
    const Vector from(at.x, at.y, z);
    const Vector heading(0.0f, 0.0f, angle);
    const Vector none(0.0f, 0.0f, 1.0f);
    setTransform(skin, &from, &heading, &none, nullptr);
}

void SpriteBurstParticle::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const float ds = static_cast<float>(delta * rate);
    const float a = static_cast<float>(rate * timeInState);
    // The last frame still moves and draws.
    if (a > 1.0f) bDestroyRequested = true;
    Vector turned = rotation;
    turned.z += turnRate * ds;
    const Vector at = position + Vector(std::cos(turned.z), std::sin(turned.z), 0.0f) * (speed * ds);
    const float width = pSkin ? pSkin->size.width : 0.0f;
    // Dividing by the picture's width turns a length in units into a scale; without a width the
    // streak collapses to 0.
    const float stretch = width > 0.0f ? std::sin(a * PI) * length / width : 0.0f;
    const Vector s(stretch, size, 1.0f);
    setTransform(nullptr, &at, &turned, &s, nullptr);
}
