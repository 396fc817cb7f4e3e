#include "game/effects/AirBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

AirBubble::AirBubble(uint32_t colour, float x, float y, float z, float speed, float angle, double lifetime_,
                     float size_)
    : start(x, y, z), lifetime(lifetime_), size(size_) {
    end = start + Vector(std::cos(angle), std::sin(angle), 0.0f) * speed;
    wobbleFrequency = 4.0 + 4.0 * randomUnit();
    wobblePhase = TWO_PI * randomUnit();
    bSkipVisibility = true;
    // Frames double in size: halve the size while a larger frame exists.
    Texture* frames = findEffectTexture(L"airBubble");
    size_t frame = 0;
    const size_t last = frames && !frames->skins.empty() ? frames->skins.size() - 1 : 0;
    while (size > 1.1f && frame < last) {
        size *= 0.5f;
        ++frame;
    }
    pSkin = frames && !frames->skins.empty() ? frames->skins[frame] : nullptr;
    // Nothing shows before the first tick.
    color = colour & 0x00ffffffu;
    position = start;
    updateVisuals();
}

void AirBubble::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const double t = timeInState;
    const double life = lifetime;
    if (t > life) {
        bDestroyRequested = true;
        return;
    }
    Vector p;
    interpolateVector(&p, start, end, 3, static_cast<float>(t));
    const double f = life > 0.0 ? std::clamp(t / life, 0.0, 1.0) : 0.0;
    position = Vector(static_cast<float>(p.x + 8.0 * std::cos(t * wobbleFrequency + wobblePhase) * f),
                      static_cast<float>(p.y + 64.0 * t), p.z);
    // Opaque-ish until 60 % of the life, then linear to 0; no life, no alpha.
    int alpha = 0;
    if (life > 0.0) alpha = static_cast<int>(204.0 - 204.0 * std::clamp((t - 0.6 * life) / (life - 0.6 * life), 0.0, 1.0));
    color = (color & 0x00ffffffu) | (static_cast<uint32_t>(alpha) << 24);
    const float k = static_cast<float>(1.0 + std::cos(time * 4.0 * TWO_PI) / 32.0);
    scale = Vector(size * k, size / k, 1.0f);
    updateVisuals();
}
