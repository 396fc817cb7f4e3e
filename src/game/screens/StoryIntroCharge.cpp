/*
 * Mixes queued events with one value computed per frame. The constructor places sun, Earth and
 * hero and queues the lines, the turn, the charge and the close, while tickContents tints the
 * Earth from the scene clock before the base class runs the timeline.
 */
#include "game/screens/StoryIntroCharge.h"

#include <algorithm>

#include "app/GodCorona.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryScenery.h"
#include "platform/Color.h"

namespace {

constexpr StoryLine CHARGE_LINES[] = {
    {2, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO5X1, 4, false},
    {7, StoryLine::HERO, TEXT_CUTSCENEINTRO5X2, 4, true},
    {12, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO5X3, 4, false},
    {17, StoryLine::HERO, TEXT_CUTSCENEINTRO5X4, 2, true},
    {21, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO5X5, 4, false},
    {26, StoryLine::HERO, TEXT_CUTSCENEINTRO5X6, 4, true},
};

// The hero turns almost all the way round before the charge.
constexpr float CHARGE_HEADING = 3.0787609f;

}  // namespace

StoryIntroCharge::StoryIntroCharge() : StoryOverlay(L"StoryIntroCharge", 0.0) {
    const int w2 = screenWidth() / 2;
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, 0.0f, 0.0f, 1.5f, 2.0f);
    corona = addSunShadow(propLayer, 0.0f, 0.0f, 2.0f, 0xff000000u);
    earth = addRisingEarth(propLayer, getCamera()->eye.z);
    auto* hero = new CutsceneHeroShip();
    hero->setPosition(static_cast<float>(w2 - 75), 50.0f, 0.0f);
    hero->setThrust(0.25f);
    propLayer->appendChild(hero);
    speaker = hero;

    addLines(CHARGE_LINES);
    // The heading is about 176 degrees, and the one-second turn is over long before the charge at
    // 26.
    timeline.at(17, [this] { speaker->rotateTo(6, CHARGE_HEADING, 1.0); });
    // Thrust, path and size are animated side by side; the 4 s flight ends at 30, a second before
    // the close.
    timeline.at(26, [this] {
        speaker->thrustTo(3, 1.0f, 1.0);
        speaker->moveTo(2, 0.0f, 100.0f, 0.0f, 4.0);
        speaker->scaleTo(2, 0.5f, 4.0);
    });
    // The streaks and the fade two seconds before the close.
    timeline.at(FADE_AT, [] {
        setStarStreaks(1.0f);
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    // Queued by hand because closeAt would tie the streaks and the fade to one second before the
    // end, at 30 instead of 29.
    timeline.at(LENGTH, [this] { bCloseRequested = true; });
}

void StoryIntroCharge::tickContents(double time, double delta) {
    // At the close t is (31 - 1) / 34, about 0.88, so the Earth ends very dark but not quite
    // black.
    const double t = std::clamp((time - DARKEN_FROM) / DARKEN_TIME, 0.0, 1.0);
    lerpColor(&earth->color, 0xffffffffu, 0xff000000u, static_cast<float>(t));
    StoryOverlay::tickContents(time, delta);
}
