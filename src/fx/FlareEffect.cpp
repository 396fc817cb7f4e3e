/*
 * Picks the skin by size once, at construction, then rescales it on each tick from a progress that
 * grows by delta times speed.
 */
#include "fx/FlareEffect.h"

#include "engine/core/ErrorManager.h"
#include "engine/gfx/Texture.h"
#include "fx/ParticleThrow.h"
#include "platform/ProgramRandom.h"

FlareEffect::FlareEffect(uint32_t colour, int frameIndex, float x, float y, float z, float size_, double speed_)
    : size(size_), speed(speed_) {
    Skin* skin = nullptr;
    // frameIndex counts only for the small flare, where it must be a valid frame; a size of 3
    // takes the big one and is stored as 1.5.
    if (size <= 2.0f) {
        Texture* frames = findEffectTexture(L"flareSmall");
        OQA_ASSERT(frameIndex >= 0 && frameIndex < static_cast<int>(frames->skins.size()));
        skin = frames->skins[static_cast<size_t>(frameIndex)];
    } else {
        skin = findEffectSkin(L"flareBig:0");
        size *= 0.5f;
    }
    color = colour;
    const Vector at(x, y, z);
    setTransform(skin, &at, nullptr, nullptr, nullptr);
}

void FlareEffect::tick(double, double delta) {
    progress = static_cast<float>(progress + delta * speed);
    // A clamped copy for the scale, which therefore can't go negative; progress itself must run
    // past 1 to end the flare.
    float p = progress;
    if (p < 0.0f) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    const float s = size * (1.0f - p);
    setScale(s * (0.75f + 0.5f * programRandomFraction()));
    if (progress > 1.0f) bDestroyRequested = true;
}
