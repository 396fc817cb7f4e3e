#pragma once
// The frame picking of the clock-driven story props.
#include <cmath>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"

// trunc(rate * time) mod count: the step of a cycle of count frames.
inline int cycleFrame(double time, double rate, int count) {
    return static_cast<int>(static_cast<long long>(std::trunc(rate * time)) % count);
}

// Frame k of the texture, limited to its last frame, becomes the skin when it
// is not already.
inline void showPropFrame(Renderable& prop, Texture* frames, int k) {
    const int n = frames ? static_cast<int>(frames->skins.size()) : 0;
    if (n == 0) return;
    if (n - 1 < k) k = n - 1;
    Skin* skin = frames->skins[k];
    if (skin != prop.pSkin) prop.setTransform(skin, nullptr, nullptr, nullptr, nullptr);
}
