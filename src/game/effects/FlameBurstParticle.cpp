/*
 * Turns the time lived into a picture. The constructor fixes both ends of the flight and shows
 * fraction 0 at once; after that tick computes the life fraction and showAt derives colour, frame,
 * place and stretch from it alone, so nothing builds up from one tick to the next.
 */
#include "game/effects/FlameBurstParticle.h"

#include <cmath>

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

namespace {
// The low byte is red and the byte above it green, which makes 0xFF00FFFF yellow.
constexpr uint32_t FLAME_HOT = 0xFF00FFFFu;
constexpr uint32_t FLAME_RED = 0xFF0000FFu;
constexpr uint32_t FLAME_ASH = 0xFF404040u;
}  // namespace

FlameBurstParticle::FlameBurstParticle(Texture* texture, const Vector& at, float z, float distance, float angle,
                                       double rate_, float size_)
    : pTexture(texture),
      start(at.x, at.y, z),
      end(start + Vector(std::cos(angle), std::sin(angle), 0.0f) * distance),
      rate(rate_),
      size(size_) {
    rotation.z = angle;
    bSkipVisibility = true;
    showAt(0.0f);
}

void FlameBurstParticle::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const double d = timeInState * rate;
    // Leaving here keeps d at 1 or below, which the frame index in showAt relies on.
    if (d > 1.0) {
        bDestroyRequested = true;
        return;
    }
    showAt(static_cast<float>(d));
}

void FlameBurstParticle::showAt(float d) {
    // Yellow to red over the first quarter, then red to grey.
    if (d < 0.25f)
        lerpColor(&color, FLAME_HOT, FLAME_RED, 4.0f * d);
    else
        lerpColor(&color, FLAME_RED, FLAME_ASH, (d - 0.25f) / 0.75f);
    Skin* frame = pSkin;
    const int frames = pTexture ? static_cast<int>(pTexture->skins.size()) : 0;
    // The cast rounds down: with 8 frames d = 0.5 gives frame 3, and frame 7 comes only at d = 1.
    if (frames > 0) frame = pTexture->skins[static_cast<size_t>(d * float(frames - 1))];
    Vector at;
    interpolateVector(&at, start, end, 3, d);
    const Vector stretch((6.0f - 5.0f * d) * size, size, 1.0f);
    setTransform(frame, &at, nullptr, &stretch, nullptr);
}
