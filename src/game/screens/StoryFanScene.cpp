/*
 * Animates the fan from two smoothed values. tickContents picks the blade skin from spinPhase and
 * the glow's alpha from glowLevel, then lets the base scene run. Until addFan is called the prop
 * pointers are null and the steps that need them are skipped.
 */
#include "game/screens/StoryFanScene.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"

StoryFanScene::StoryFanScene(const wchar_t* sceneName_) : StoryOverlay(sceneName_, 0.0) {
    fanFrames = findTextureResource(L"fan");
}

void StoryFanScene::addFan() {
    planet = new AnimatedProp();
    planet->setTransform(findSkinResource(L"planets:3"), nullptr, nullptr, nullptr, nullptr);
    planet->setPosition(static_cast<float>(screenWidth() / 4), static_cast<float>(screenHeight() / 8), 0.0f);
    propLayer->appendChild(planet);
    blade = new Renderable();
    propLayer->appendChild(blade);
    glow = new Renderable();
    if (fanFrames && !fanFrames->skins.empty())
        glow->setTransform(fanFrames->skins.back(), nullptr, nullptr, nullptr, nullptr);
    propLayer->appendChild(glow);
}

void StoryFanScene::tickContents(double time, double delta) {
    // The fan before the actions.
    spinSpeed.tick(time, delta);
    glowLevel.tick(time, delta);
    // At 60 frames a second a full-speed step is 0.133; a frame of 0.1 s would give 0.8 and is
    // held to 0.5.
    const float step = static_cast<float>(std::min(MAX_SPIN_STEP, SPIN_RATE * delta)) * spinSpeed.value;
    spinPhase += step;
    // Keeps only the fraction: 1.08 becomes 0.08.
    spinPhase -= std::floor(spinPhase);
    const int n = fanFrames ? static_cast<int>(fanFrames->skins.size()) : 0;
    // With five skins, phase 0.6 gives 2.4, so frame 2 out of 0 to 3.
    if (n > 0 && blade) {
        // The glow, the last skin, only at a phase of exactly 1, which the wrap excludes.
        const int frame = std::min(n - 1, static_cast<int>(spinPhase * static_cast<float>(n - 1)));
        Skin* skin = fanFrames->skins[static_cast<size_t>(frame)];
        if (skin != blade->pSkin) blade->setTransform(skin, nullptr, nullptr, nullptr, nullptr);
    }
    if (glow) glow->color = (glow->color & 0x00ffffffu) | (static_cast<uint32_t>(glowLevel.value * 255.0f) << 24);

    StoryOverlay::tickContents(time, delta);

    // The fan rides on the Earth.
    if (planet && blade && glow) {
        // Comes after the base tick, which may have moved the planet; done earlier, the fan would
        // trail it by a frame.
        blade->setTransform(nullptr, &planet->position, nullptr, nullptr, nullptr);
        glow->setTransform(nullptr, &blade->position, nullptr, nullptr, nullptr);
    }
}
