#include "game/effects/AirBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectMotion.h"
#include "game/effects/EffectRandom.h"

AirBubble::AirBubble(uint32_t colour, const Vector& at, float z, float speed, float angle, double lifetime_,
                     float size_)
    : start(at.x, at.y, z),
      end(start + Vector(std::cos(angle), std::sin(angle), 0.0f) * speed),
      lifetime(lifetime_),
      size(size_) {
    wobbleFrequency = 4.0 + 4.0 * randomUnit();
    wobblePhase = TWO_PI * randomUnit();
    bSkipVisibility = true;
    // The frames double in size one to the next: take the one that leaves a
    // factor of at most 1.1, or the last.
    Texture* bubbles = findEffectTexture(L"airBubble");
    const size_t frames = bubbles->skins.size();
    size_t frame = 0;
    while (size > 1.1f && frame + 1 < frames) {
        size *= 0.5f;
        ++frame;
    }
    // Nothing shows before the first tick.
    color = colour & 0x00FFFFFFu;
    position = start;
    setTransform(frames ? bubbles->skins[frame] : nullptr, &position, nullptr, nullptr, nullptr);
}

void AirBubble::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const double t = timeInState;
    const double life = lifetime;
    if (t > life) {
        bDestroyRequested = true;
        return;
    }
    const EffectSway sway = effectSwayAt(start, end, t, life, 8.0, wobbleFrequency, wobblePhase);
    const Vector& p = sway.thrown;
    const Vector at(static_cast<float>(p.x + sway.sideways), static_cast<float>(p.y + 64.0 * t), p.z);
    // Opaque at 204 until 60 % of the life, then down to 0 at its end; a
    // life of 0 or less shows nothing.
    int alpha = 0;
    if (life > 0.0) {
        const double fading = std::clamp((t - 0.6 * life) / (life - 0.6 * life), 0.0, 1.0);
        alpha = static_cast<int>(204.0 - 204.0 * fading);
    }
    color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    // Every bubble on the screen pulses together.
    const float k = static_cast<float>(1.0 + std::cos(time * 8.0 * PI) / 32.0);
    const Vector s(size * k, size / k, 1.0f);
    setTransform(nullptr, &at, nullptr, &s, nullptr);
}
