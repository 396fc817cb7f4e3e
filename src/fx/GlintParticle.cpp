/*
 * Derives the position and scale from one progress p, the time in the state times rate, while the
 * spin builds up from tick to tick.
 */
#include "fx/GlintParticle.h"

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "platform/ProgramRandom.h"

GlintParticle::GlintParticle(Skin* skin, uint32_t colour, const Vector& start_, const Vector& end_, double rate_)
    : start(start_), end(end_), rate(rate_) {
    bSkipVisibility = true;
    color = colour;
    spin = programRandomFraction() * TWO_PI;
    const Vector turn(0.0f, 0.0f, spin);
    setTransform(skin, &start, &turn, nullptr, nullptr);
}

void GlintParticle::tick(double time, double delta) {
    updateState(time, delta);
    const float p = static_cast<float>(timeInState * rate);
    if (p > 1.0f) {
        bDestroyRequested = true;
        return;
    }
    // Adds about 4 radians over a life whatever the rate: at rate 2 a life lasts 0.5 s, and 4 x 2
    // x 0.5 = 4.
    spin = static_cast<float>(spin + 4.0 * rate * delta);
    Vector at;
    interpolateVector(&at, start, end, 3, p);
    const Vector turn(0.0f, 0.0f, spin);
    // Shrinks slowly at first, then faster: 1.5 at p = 0, 1.125 at p = 0.5, 0 at p = 1.
    const float s = 1.5f * (1.0f - p * p);
    const Vector newScale(s, s, 1.0f);
    setTransform(nullptr, &at, &turn, &newScale, nullptr);
}
