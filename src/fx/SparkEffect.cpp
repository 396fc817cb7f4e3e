/*
 * Sets up a core flare as its own skin and throws streaks as children, all in the constructor.
 * Each tick lets the base class advance the streaks and timeInState, then derives the core's scale
 * from that clock.
 */
#include "fx/SparkEffect.h"

#include <algorithm>

#include "fx/ParticleThrow.h"
#include "fx/SparkStreak.h"
#include "platform/Color.h"

namespace {
// Red 255, green 64, blue 0, alpha 255.
constexpr uint32_t CORE_ORANGE = 0xFF0040FFu;
}  // namespace

SparkEffect::SparkEffect(int count, uint32_t colour, float x, float y, float z, float minDistance,
                         float maxDistance, float direction, float spread, double rate, float coreSize_)
    : coreSize(coreSize_) {
    const Vector at(x, y, z);
    setTransform(findEffectSkin(L"flareBig:0"), &at, nullptr, nullptr, nullptr);
    Skin* sparkSkin = nullptr;
    uint32_t sparkColour = colour;
    // Colour 0 is a selector here, so it cannot be used as an actual colour.
    if (colour == 0) {
        sparkSkin = findEffectSkin(L"spark:1");
        sparkColour = WHITE;
        color = CORE_ORANGE;
    } else {
        sparkSkin = findEffectSkin(L"spark:0");
        color = colour;
    }
    for (int i = 0; i < count; ++i) {
        const ParticleThrow t = ParticleThrow::draw(minDistance, maxDistance, direction, spread);
        appendChild(new SparkStreak(sparkSkin, sparkColour, x, y, z, t.distance, t.angle, rate));
    }
}

void SparkEffect::tick(double time, double delta) {
    // The sparks, and the effect's own clock.
    OqaBase::tick(time, delta);
    // After 0.1 seconds d is 0.4 and the core has 60% of coreSize; from 0.25 seconds on it stays
    // at 0.
    const float d = std::min(1.0f, static_cast<float>(4.0 * timeInState));
    setScale(coreSize * (1.0f - d));
    // Either part can outlast the other, so both are checked; with count 0 the core still plays
    // out.
    if (d >= 1.0f && !firstChild) bDestroyRequested = true;
}

void SparkEffect::render() {
    OqaBase::render();
    Renderable::render();
}
