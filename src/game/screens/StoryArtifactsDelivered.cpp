/*
 * Stages the return visit to the fortune teller as actions on one timeline. The constructor builds
 * the props and only records the moves; they run later through speaker, which must still point at
 * the hero's ship by then. The ship passes by small, comes back large, stays for the talk and
 * leaves as the scene closes.
 */
#include "game/screens/StoryArtifactsDelivered.h"

#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/FortuneTellerProp.h"
#include "game/screens/StoryScenery.h"

namespace {

// The first line waits until the ship has settled at 13.1 s; the last one ends at 124.1 s, one
// second before it flies off.
constexpr StoryLine RETURN_LINES[] = {
    {14.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN1, 3, true},
    {18.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN2, 3, true},
    {21.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN3, 4, true},
    {26.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN4, 3, true},
    {30.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN5, 3, true},
    {35.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN6, 3, true},
    {40.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN7, 3, true},
    {43.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN8, 5, true},
    {49.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN9, 2, true},
    {54.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN10, 4, true},
    {59.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN11, 2, true},
    {66.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN12, 3, true},
    {70.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN13, 10, true},
    {82.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN14, 4, true},
    {89.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN15, 3, true},
    {93.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN16, 3, true},
    {99.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN17, 3, true},
    {104.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN18, 3, true},
    {108.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN19, 3, true},
    {112.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN20, 2, true},
    {115.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERRETURN21, 5, true},
    {121.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERRETURN22, 3, true},
};

}  // namespace

StoryArtifactsDelivered::StoryArtifactsDelivered() : StoryOverlay(L"StoryArtifactsDelivered", 0.0) {
    const int w2 = screenWidth() / 2;
    const int h2 = screenHeight() / 2;
    const int h4 = screenHeight() / 4;
    addStoryStarfield(propLayer);
    addStorySun(propLayer, 0xff0080ffu, 0xffff0080u, static_cast<float>(-2 * w2), static_cast<float>(h2 * 0.75), 1.0f,
                2.0f);
    auto* hero = new CutsceneHeroShip();
    // On a screen 800 wide the ship starts at x = 1200, the right edge of a view centred on 800.
    hero->setPosition(static_cast<float>(3 * w2), static_cast<float>(h4), 0.0f);
    hero->setAngle(PI);
    hero->setScale(0.5f);
    propLayer->appendChild(hero);
    speaker = hero;
    // Drawn over the ship.
    propLayer->appendChild(new FortuneTellerProp());
    setCameraPosition(static_cast<float>(2 * w2), 0.0f);

    // The small ship crosses the screen, then comes back in full size from the left.
    timeline.at(0.1, [this, w2, h4] {
        speaker->moveTo(1, static_cast<float>(-3 * w2), static_cast<float>(h4), 0.0f, 10.0);
        moveCameraTo(3, 0.0f, 0.0f, 10.0);
    });
    // The position is set before moveTo so that the second flight starts on the left. It replaces
    // the first one, which would last until 10.1 s.
    timeline.at(8.1, [this, w2] {
        speaker->setScale(1.0f);
        speaker->setPosition(static_cast<float>(-3 * w2), 0.0f, 0.0f);
        speaker->moveTo(3, -150.0f, -100.0f, 0.0f, 5.0);
        speaker->setAngle(-QUARTER_PI);
        speaker->rotateTo(3, 0.0f, 5.0);
    });
    // Throttles down during the last second of the flight, which ends at 8.1 + 5 = 13.1.
    timeline.at(12.1, [this] { speaker->thrustTo(3, 0.25f, 1.0); });
    addLines(RETURN_LINES);

    // Off again.
    timeline.at(123.1, [this] { speaker->rotateTo(6, PI, 2.0); });
    // Starts when the two-second turn is done and ends at 130.1 s, just as the scene closes; a
    // longer flight would be cut off.
    timeline.at(125.1, [this, w2] {
        speaker->moveTo(2, static_cast<float>(-2 * w2), 0.0f, 0.0f, 5.0);
        speaker->thrustTo(3, 1.0f, 4.0);
    });
    closeAt(LENGTH, true);
}
