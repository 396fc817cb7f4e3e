/*
 * Sets up its whole scene in the constructor, with no per-frame code of its own. Props go on
 * propLayer, while dialogue, the departure and the close are queued on the timeline, which the
 * inherited tickContents plays against the scene clock. The hero is also stored as speaker,
 * because the HERO lines and the departure reach the ship through that pointer.
 */
#include "game/screens/StoryHenterpriseRetreats.h"

#include "app/GodCorona.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryScenery.h"

namespace {

// Start times are scene seconds and no line overlaps the next: the first shows from 2.1 for 4 s
// and the second starts at 6.1. Moving a start or a duration means checking its neighbours and
// LENGTH.
constexpr StoryLine RETREAT_LINES[] = {
    {2.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY1, 4, false},
    {6.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY2, 3, true},
    {9.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY3, 4, false},
    {13.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY4, 5, false},
    {18.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY5, 7, false},
    {25.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY6, 5, false},
    {30.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY7, 4, true},
    {34.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY8, 6, false},
    {40.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY9, 5, false},
    {45.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY10, 4, false},
    {49.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY11, 7, false},
    {57.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY12, 5, true},
    {63.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY13, 7, true},
    {70.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY14, 4, true},
    {74.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY15, 5, false},
    {79.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY16, 4, false},
    {83.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY17, 4, true},
    {87.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY18, 4, false},
    {92.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERJOURNEY19, 4, false},
    {96.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERJOURNEY20, 4, true},
};

}  // namespace

StoryHenterpriseRetreats::StoryHenterpriseRetreats() : StoryOverlay(L"StoryHenterpriseRetreats", 0.0) {
    music = findStreamResource(L"musicTheme");
    const int w2 = screenWidth() / 2;
    const int h2 = screenHeight() / 2;
    // With a 1280 by 720 screen the halves are 640 and 360, which puts the sun at (-480, 270), up
    // and left of the centre.
    const float sunX = static_cast<float>(w2 * -0.75);
    const float sunY = static_cast<float>(h2 * 0.75);
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, sunX, sunY, 3.0f, 4.0f);
    corona = addSunShadow(propLayer, sunX, sunY, 2.0f, 0x80000000u);
    // The feathers spread from the screen's upper-left corner, densest near it.
    const FeatherSpread corner{static_cast<float>(-w2), static_cast<float>(h2), 0.0f, -HALF_PI, HALF_PI,
                               static_cast<float>(2 * w2)};
    addFeatherField(propLayer, L"henterpriseCutscene:1", FEATHERS, corner);
    auto* hero = new CutsceneHeroShip();
    hero->setPosition(static_cast<float>(w2 * 0.75), 0.0f, 0.0f);
    // Half a turn, matching the later flight towards negative x.
    hero->setAngle(PI);
    hero->setThrust(0.25f);
    propLayer->appendChild(hero);
    speaker = hero;

    addLines(RETREAT_LINES);
    // w2 is captured by value because the constructor's local is gone when this runs. The flight
    // takes 10 s but the close is requested 7 s in, at 103.1, so the ship is still under way.
    timeline.at(96.1, [this, w2] {
        speaker->thrustTo(3, 1.0f, 1.0);
        speaker->moveTo(2, static_cast<float>(-w2), 0.0f, 0.0f, 10.0);
    });
    // The music plays on into the game.
    closeAt(LENGTH, false);
}
