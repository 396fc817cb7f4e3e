/*
 * Blows the feathers away while the sun's shadow fades. The constructor keeps two pointers for
 * later: featherLayer for the wind action on the timeline, and corona, whose alpha tickContents
 * recomputes from the scene time in each frame.
 */
#include "game/screens/StoryDeviceWorking.h"

#include <algorithm>

#include "app/GodCorona.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/StoryScenery.h"
#include "platform/ProgramRandom.h"

namespace {
// The shadow fades from 3 s to 7 s.
constexpr double FADE_START = 3.0;
constexpr double FADE_RATE = 0.25;

constexpr StoryLine WORKING_LINES[] = {
    {6.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE2X1, 4, false},
};
}  // namespace

StoryDeviceWorking::StoryDeviceWorking() : StoryOverlay(L"StoryDeviceWorking", 0.0) {
    const int w = screenWidth();

    // The sun in the middle, still under its shadow, feathers on every side.
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, 0.0f, 0.0f, 3.0f, 4.0f);
    corona = addSunShadow(propLayer, 0.0f, 0.0f, 2.0f, 0xff000000u);
    // A layer of their own lets the wind loop walk the feathers without touching the sun or the
    // stars.
    featherLayer = new OqaBase();
    propLayer->appendChild(featherLayer);
    addFeatherField(featherLayer, L"henterpriseCutscene:1", 100,
                    FeatherSpread{0.0f, 0.0f, 0.0f, 0.0f, TWO_PI, static_cast<float>(w / 2)});

    // The wind: every feather off to the left, each at its own pace.
    timeline.at(2.1, [this, w] {
        // One screen width to the left, rounded down to even: 800 and 801 both give -800.
        const float away = static_cast<float>(w % 2 - w);
        for (BasicLink* link = featherLayer->firstChild; link; link = link->next) {
            auto* feather = dynamic_cast<AnimatedProp*>(link);
            if (!feather) continue;
            const Vector at = feather->animPosition.value;
            // Takes 8 to 12 s from 2.1 s, so slow feathers are still moving at the close.
            feather->moveTo(2, at.x + away, at.y, at.z, programRandomFraction() * 4.0 + 8.0);
        }
    });
    addLines(WORKING_LINES);
    closeAt(LENGTH, false);
}

void StoryDeviceWorking::onActivate(bool bFirstTime) {
    StoryOverlay::onActivate(bFirstTime);
    // bFirstTime is not tested, so the loop is started on every activation.
    if (Sound* loop = findSoundResource(L"fanLoop")) fanSound.play(loop, Vector(), 1.0f, 1.0f, 0.0);
}

void StoryDeviceWorking::tickContents(double time, double delta) {
    if (corona) {
        // Squaring e makes the fade begin gently: at 5 s e is 0.5 and alpha 191; from 7 s on alpha
        // is 0.
        const double e = std::clamp((time - FADE_START) * FADE_RATE, 0.0, 1.0);
        const auto alpha = static_cast<uint32_t>(static_cast<int>(255.0 - e * e * 255.0));
        corona->color = (corona->color & 0x00ffffffu) | (alpha << 24);
    }
    StoryOverlay::tickContents(time, delta);
}
