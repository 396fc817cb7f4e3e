/*
 * Rolls all of a feather's random traits once in the constructor, then computes its place and size
 * from its age on each tick. Place is not accumulated: throw, sway and sinking are all functions
 * of the age, so frame rate does not change the path. Only the flutter phase adds up from frame to
 * frame.
 */
#include "game/effects/FeatherParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectFrames.h"
#include "game/effects/EffectMotion.h"
#include "game/effects/EffectRandom.h"
#include "platform/Color.h"

namespace {

constexpr uint32_t FEATHER_YELLOW = 0xff6adbffu;
constexpr uint32_t FEATHER_DARK_FROM = 0xff282f41u;
constexpr uint32_t FEATHER_DARK_TO = 0xff7089b3u;

}  // namespace

FeatherParticle::FeatherParticle(int type, const Vector& position_, float z, float angle, float speed) {
    // The burst: one second from the start towards the end.
    start = Vector(position_.x, position_.y, z);
    // Speed is a distance here, as the throw takes one second: speed 100 ends 100 units away.
    end = Vector(start.x + std::cos(angle) * speed, start.y + std::sin(angle) * speed, z);

    // Life, sway, size and flutter.
    lifetime = 1.0 + 2.0 * randomUnit();
    swayFrequency = 2.0 + 2.0 * randomUnit();
    swayPhase = TWO_PI * randomUnit();
    size = 1.0f + 0.4f * randomUnit();
    pTexture = findEffectTexture(L"feather");
    const float sign = randomSign();
    // 0.5 to 3 cycles a second, in either direction.
    frameRate = sign * (0.5f + 2.5f * randomUnit());
    framePhase = randomUnit();
    bSkipVisibility = true;

    // The type's picture, colour, size and life.
    if (type == 7 || type == 8) pTexture = findEffectTexture(L"featherSnowflake");
    // The types not named here, 0, 3, 7 and 8 among them, keep the picture's own colours through
    // white.
    switch (type) {
        case 1:
        case 4:
            color = FEATHER_YELLOW;
            break;
        case 2:
        case 5:
            // Each dark feather gets its own shade between the two ends.
            lerpColor(&color, FEATHER_DARK_FROM, FEATHER_DARK_TO, randomUnit());
            break;
        case 6:
            color = FEATHER_YELLOW;
            size *= 0.5f;
            break;
        default:
            color = 0xffffffffu;
            break;
    }
    // Has to follow the rolls above, which it doubles: big ones measure 2 to 2.8 and live 2 to 6
    // seconds, the others 1 to 3 seconds.
    if (type == 0 || type == 1 || type == 2 || type == 8) {
        size *= 2.0f;
        lifetime *= 2.0;
    }
    Renderable::position = start;
    setScale(size);
    updateVisuals();
}

void FeatherParticle::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const double t = timeInState;
    const double life = lifetime;
    // Returning here keeps t / life at 1 or below, so the flutter factor further down cannot turn
    // negative and run backwards.
    if (t > life) {
        bDestroyRequested = true;
        return;
    }
    // The burst, the widening sway and the shrink of the last 15 %.
    const EffectSway sway = effectSwayAt(start, end, t, life, 16.0, swayFrequency, swayPhase);
    const Vector& p = sway.thrown;
    // Stays 1 until 85 % of the life, then falls to 0: with a life of 2 s it starts at 1.7 s and
    // is 0.5 at 1.85 s.
    const double shrink = 1.0 - std::clamp((t - 0.85 * life) / (life - 0.85 * life), 0.0, 1.0);

    // The flutter slows to a stop at the end of the life.
    framePhase = wrapEffectPhase(framePhase + frameRate * static_cast<float>((1.0 - t / life) * delta));

    // Sinks 64 units a second.
    const Vector at(p.x + static_cast<float>(sway.sideways), p.y - 64.0f * static_cast<float>(t), p.z);
    const float s = size * static_cast<float>(shrink);
    const Vector sized(s, s, 1.0f);
    // The frame changes with the phase, so skin, place and size are set together on every tick.
    setTransform(cyclingEffectFrame(pTexture, framePhase), &at, nullptr, &sized, nullptr);
}
