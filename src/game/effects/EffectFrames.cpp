/*
 * Turns an animation phase into a frame of a texture, either cycling or running once.
 */
#include "game/effects/EffectFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"

float wrapEffectPhase(float phase) {
    // Subtracting the floor also wraps backward motion: -0.25 becomes 0.75.
    phase -= std::floor(phase);
    // A tiny negative phase rounds up to exactly 1.
    return phase >= 1.0f ? 0.0f : phase;
}

Skin* cyclingEffectFrame(const Texture* texture, float phase) {
    const int n = texture ? static_cast<int>(texture->skins.size()) : 0;
    if (n == 0) return nullptr;
    // Each frame gets an equal share: phase 0.6 of 4 frames gives frame 2. The clamp keeps an
    // unwrapped phase inside the list.
    const int frame = std::clamp(static_cast<int>(phase * static_cast<float>(n)), 0, n - 1);
    return texture->skins[static_cast<size_t>(frame)];
}

Skin* oneShotEffectFrame(const Texture* texture, float phase) {
    const int n = texture ? static_cast<int>(texture->skins.size()) : 0;
    if (n == 0) return nullptr;
    const float p = std::clamp(phase, 0.0f, 1.0f);
    // The last frame shows only at phase 1.
    return texture->skins[static_cast<size_t>(p * static_cast<float>(n - 1))];
}
