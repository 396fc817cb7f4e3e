#include "fx/BurstParticle.h"

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "platform/ProgramRandom.h"

BurstParticle::BurstParticle(Texture* texture_, uint32_t colour, const Vector& start_, const Vector& end_,
                             double rate_, float scale, bool bAligned, float angle)
    : texture(texture_), start(start_), end(end_), rate(rate_) {
    bSkipVisibility = true;
    color = colour;
    position = start;
    rotation.z = bAligned ? angle : programRandomFraction() * TWO_PI;
    setScale(scale);
}

void BurstParticle::tick(double time, double delta) {
    updateState(time, delta);
    const float p = static_cast<float>(timeInState * rate);
    if (p > 1.0f) {
        bDestroyRequested = true;
        return;
    }
    // The frames run once over the life, the last one at its end.
    Skin* frame = nullptr;
    const int frames = texture ? static_cast<int>(texture->skins.size()) : 0;
    if (frames > 0) frame = texture->skins[static_cast<size_t>(p * float(frames - 1))];
    Vector at;
    interpolateVector(&at, start, end, 3, p);
    setTransform(frame, &at, nullptr, nullptr, nullptr);
}
