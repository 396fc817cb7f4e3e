/*
 * Runs a pair of flares at a fixed centre and feeds streaks into it as child objects. Each tick
 * first decides on spawning and brightness from the age, then ticks the children, then rescales
 * both flares with a new random turn. Each streak carries its own copy of the centre and colours
 * and removes itself, so this effect only counts its children and waits for the list to empty
 * before it ends.
 */
#include "game/effects/EnergyPull.h"

#include <algorithm>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EnergyPullParticle.h"

EnergyPull::EnergyPull(uint32_t colourStreak_, uint32_t colourHead_, float x, float y, float z, double growth_,
                       float size_, double fadeRate_, double duration_)
    : centre{x, y},
      centreZ(z),
      size(size_),
      duration(duration_),
      fadeRate(fadeRate_),
      growth(growth_),
      colourStreak(colourStreak_),
      colourHead(colourHead_) {
    pStreakTexture = findEffectTexture(L"energyPull5");
    Skin* flare = findEffectSkin(L"flareBig:0");
    const Vector at(x, y, z);
    color = colourHead | 0xff000000u;
    setTransform(flare, &at, nullptr, nullptr, nullptr);
    backFlare.color = colourStreak | 0xff000000u;
    backFlare.setTransform(flare, &at, nullptr, nullptr, nullptr);
}

// The cap is applied before the cast, so a very old effect cannot overflow the int. At age 0 the
// target is 1, so the first tick already spawns; with growth 1 and t = 2 it is 9.
int EnergyPull::streakTarget(double growth, double t) {
    const double root = growth * t + 1.0;
    return static_cast<int>(std::min(root * root, static_cast<double>(MAX_STREAKS)));
}

void EnergyPull::tick(double time, double delta) {
    const double t = timeInState;
    double f = 1.0;
    if (duration < 0.0 || t < duration) {
        int streaks = 0;
        for (BasicLink* link = firstChild; link; link = link->next) ++streaks;
        // At most one streak is added per tick, so the count climbs towards the target at frame
        // rate, and arrived streaks are replaced the same way.
        if (streaks < streakTarget(growth, t)) spawnParticle();
        f = std::min(t * fadeRate, 1.0);
    } else {
        // Fades from full brightness once the duration is over: with duration 3, rate 2 and t =
        // 3.25 this gives 0.5.
        f = 1.0 - std::min((t - duration) * fadeRate, 1.0);
        // Both conditions are needed: a dark flare alone would cut off streaks still on their way.
        if (f <= 0.0 && !firstChild) bDestroyRequested = true;
    }

    // The streaks move.
    Renderable::tick(time, delta);

    // A flicker: both flares turn to a fresh angle every frame; the own one
    // is the smaller, drawn on top.
    rotation.z = TWO_PI * randomUnit();
    backFlare.rotation.z = TWO_PI * randomUnit();
    const float bright = static_cast<float>(f);
    setScale(0.75f * bright * size);
    updateVisuals();
    // Only x and y follow the brightness; z keeps its scale.
    backFlare.scale = Vector(bright * size, bright * size, backFlare.scale.z);
    backFlare.updateVisuals();
}

void EnergyPull::render() {
    // The order of these three calls is the layering: the streaks cover the large flare and lie
    // under the small one.
    backFlare.render();
    OqaBase::render();
    Renderable::render();
}

void EnergyPull::spawnParticle() {
    // A missing texture or frame gives a null skin, which the particle checks for before it reads
    // an origin or a width.
    Skin* streak = pStreakTexture && !pStreakTexture->skins.empty() ? pStreakTexture->skins[0] : nullptr;
    Skin* head = pStreakTexture && pStreakTexture->skins.size() > 1 ? pStreakTexture->skins[1] : nullptr;
    // Starts 75 to 150 units out, scaled with the flare.
    const float distance = (75.0f + 75.0f * randomUnit()) * size;
    const float angle = TWO_PI * randomUnit();
    prependChild(new EnergyPullParticle(streak, head, colourStreak, colourHead, centre[0], centre[1], centreZ,
                                        distance, angle));
}
