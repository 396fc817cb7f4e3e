/*
 * Plays a round trip on one timeline: camera and hero travel right to the burger, talk there, and
 * come back. The constructor queues everything, and the shadow's two size changes run as timeline
 * spans that recompute the scale from the clock on each call. The hero doubles as speaker, so his
 * bubbles and his movements use the same pointer.
 */
#include "game/screens/StoryIntroDinner.h"

#include <algorithm>

#include "app/GodCorona.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/SpaceBurgerProp.h"
#include "game/screens/StoryScenery.h"

namespace {

constexpr StoryLine DINNER_LINES[] = {
    {5.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X1, 3, false},
    {14.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X2, 5, false},
    {26.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X3, 4, true},
    {30.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X4, 3, true},
    {33.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X5, 3, true},
    {36.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X6, 3, true},
    {39.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X7, 4, true},
    {45.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X8, 3, false},
    {53.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X9, 3, false},
    {57.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X10, 2, true},
    {60.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X11, 4, false},
    {64.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X12, 4, false},
    {68.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X13, 2, true},
    {70.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X14, 2, false},
    {72.1, StoryLine::HERO, TEXT_CUTSCENEINTRO2X15, 2, true},
    {80.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X16, 3, false},
    {83.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO2X17, 3, false},
};

// 0 to 1 over the 4 s from the start, easing out.
float easeOutOver4s(double time, double start) {
    // The clamp holds the result at 0 before the start and at 1 after 4 s. One second in, c is
    // 0.25 and the result 0.4375; two seconds in it is 0.75, so most of the change comes early.
    const float c = static_cast<float>(std::clamp((time - start) * 0.25, 0.0, 1.0));
    return 1.0f - (1.0f - c) * (1.0f - c);
}

}  // namespace

StoryIntroDinner::StoryIntroDinner() : StoryOverlay(L"StoryIntroDinner", 0.0) {
    const int w2 = screenWidth() / 2;
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, 0.0f, 0.0f, 1.5f, 2.0f);
    // Starts at scale 0, so the shadow has no size until the span at 49.1 enlarges it.
    corona = addSunShadow(propLayer, 0.0f, 0.0f, 0.0f, 0xff000000u);
    addRisingEarth(propLayer, getCamera()->eye.z);
    auto* burger = new SpaceBurgerProp();
    const Vector burgerPlace(static_cast<float>(w2 * 2.25), 0.0f, 0.0f);
    burger->setTransform(nullptr, &burgerPlace, nullptr, nullptr, nullptr);
    propLayer->appendChild(burger);
    auto* hero = new CutsceneHeroShip();
    hero->setPosition(static_cast<float>(w2), 0.0f, 0.0f);
    propLayer->appendChild(hero);
    speaker = hero;
    // The camera starts half a screen left of the sun, a full screen width away from the hero at
    // w2.
    setCameraPosition(static_cast<float>(-w2), 0.0f);

    // Off to dinner.
    timeline.at(0.1, [this, w2] {
        // Both trips end at 25.1, a second before the hero's first line. With w2 at 640 the hero
        // stops at 1205, the camera at 1280 and the burger stands at 1440.
        speaker->moveTo(4, static_cast<float>(2 * w2 - 75), -50.0f, 0.0f, 25.0);
        moveCameraTo(6, static_cast<float>(2 * w2), 0.0f, 25.0);
    });
    timeline.at(22.1, [this] { speaker->thrustTo(3, 0.25f, 4.0); });
    addLines(DINNER_LINES);

    // The shadow grows over the sun, and later shrinks back a little.
    timeline.during(49.1, 53.1, [this] {
        // Halfway through, at 51.1, the easing gives 0.75 and the scale is 6.
        if (corona) corona->setScale(SHADOW_FULL * easeOutOver4s(time, 49.1));
    });
    timeline.during(75.1, 79.1, [this] {
        // Begins at 8, where the growth ended, and runs down to 2; changing one constant moves
        // both spans together.
        if (corona) corona->setScale(SHADOW_FULL - SHADOW_SHRINK * easeOutOver4s(time, 75.1));
    });

    // Home again.
    timeline.at(72.1, [this] { speaker->rotateTo(6, PI, 2.0); });
    // The turn begun at 72.1 is finished by 74.1, before the flight starts. The hero ends at (w2 -
    // 75, 50) with the camera at the origin, the same placing StoryIntroCharge gives its hero, so
    // change the two together.
    timeline.at(75.1, [this, w2] {
        speaker->thrustTo(3, 1.0f, 4.0);
        speaker->moveTo(6, static_cast<float>(w2 - 75), 50.0f, 0.0f, 10.0);
        moveCameraTo(6, 0.0f, 0.0f, 10.0);
    });
    // Passing true fades the music from 86.1, one second before the end.
    closeAt(LENGTH, true);
}
