/*
 * Stages a long conversation between two moves of the hero's ship. The constructor places the
 * props, sets the camera's start and queues arrival, dialogue and departure; the base class plays
 * them. HERO lines go through speaker and follow the ship, while ORACLE lines use a fixed spot and
 * need no pointer to the fortune teller, which is why that prop stays a local variable.
 */
#include "game/screens/StoryOracleBriefing.h"

#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/FortuneTellerProp.h"
#include "game/screens/HenPilotProp.h"
#include "game/screens/StoryScenery.h"

namespace {

// In scene seconds, with no line running into the next: 11.1 plus 3 s meets the start at 14.1.
// Pauses, such as 140.1 to 143.1, are simply gaps between entries. The line at 7.1 is spoken while
// the ship is still flying in, and its bubble travels along.
constexpr StoryLine BRIEFING_LINES[] = {
    {3.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERARRIVE1, 3, false},
    {7.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE2, 2, true},
    {11.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE3, 3, true},
    {14.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE4, 4, true},
    {18.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE5, 4, true},
    {22.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE6, 3, true},
    {25.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE7, 3, true},
    {29.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE8, 3, true},
    {32.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE9, 3, true},
    {37.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE10, 4, true},
    {44.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE11, 2, true},
    {46.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE12, 3, true},
    {52.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE13, 3, true},
    {55.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE14, 5, true},
    {60.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE15, 3, true},
    {63.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE16, 8, true},
    {71.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE17, 2, true},
    {73.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE18, 3, true},
    {78.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE19, 4, true},
    {83.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE20, 4, true},
    {87.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE21, 2, true},
    {90.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE22, 4, true},
    {94.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE23, 2, true},
    {97.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE24, 4, true},
    {102.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE25, 3, true},
    {106.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE26, 4, true},
    {110.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE27, 3, true},
    {114.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE28, 8, true},
    {122.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE29, 2, true},
    {125.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE30, 6, true},
    {133.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE31, 4, true},
    {137.1, StoryLine::ORACLE, TEXT_CUTSCENEFORTUNETELLERARRIVE32, 3, true},
    {143.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERARRIVE33, 3, false},
    {148.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE34, 5, true},
    {153.1, StoryLine::HERO, TEXT_CUTSCENEFORTUNETELLERARRIVE35, 5, true},
    {158.1, StoryLine::SUBTITLE, TEXT_CUTSCENEFORTUNETELLERARRIVE36, 3, false},
};

}  // namespace

StoryOracleBriefing::StoryOracleBriefing() : StoryOverlay(L"StoryOracleBriefing", 0.0) {
    const int w2 = screenWidth() / 2;
    const int h2 = screenHeight() / 2;
    addStoryStarfield(propLayer);
    // A full screen width left of the origin, at the x where the camera starts, so the sun is in
    // the opening view and is left behind by the pan.
    addStorySun(propLayer, 0xff0080ffu, 0xffff0080u, static_cast<float>(-2 * w2), static_cast<float>(h2 * 0.75), 1.0f,
                2.0f);
    // Kept in a member because the timeline event at 4.1 needs it after the constructor has
    // returned.
    henPilot = new HenPilotProp();
    henPilot->setPosition(150.0f, -50.0f, 0.0f);
    propLayer->appendChild(henPilot);
    auto* oracle = new FortuneTellerProp();
    propLayer->appendChild(oracle);
    auto* hero = new CutsceneHeroShip();
    // Half a screen left of the camera's starting point, which is the left edge of the opening
    // view.
    hero->setPosition(static_cast<float>(-3 * w2), 0.0f, 0.0f);
    propLayer->appendChild(hero);
    speaker = hero;
    setCameraPosition(static_cast<float>(-2 * w2), 0.0f);

    // The ship arrives while the camera pans from the sun to the fortune
    // teller; the hen pilot flies off.
    timeline.at(0.1, [this] {
        // Ship and camera both take 10 s and arrive at 10.1, a second before the fortune teller
        // first speaks. The ship stops left of the centre, where the camera comes to rest.
        speaker->moveTo(3, -150.0f, -100.0f, 0.0f, 10.0);
        moveCameraTo(3, 0.0f, 0.0f, 10.0);
    });
    // Flies for 8 s, until 12.1. With w2 at 640 the target is 3200, far past the right edge at 640
    // of the final view, so the pilot is well out of sight by then.
    timeline.at(4.1, [this, w2] { henPilot->moveTo(2, static_cast<float>(5 * w2), 0.0f, 0.0f, 8.0); });
    // Thrust changes just as the approach ends; moving the arrival means moving this too.
    timeline.at(10.1, [this] { speaker->thrustTo(3, 0.25f, 1.0); });
    addLines(BRIEFING_LINES);

    // Off again.
    timeline.at(158.1, [this] { speaker->rotateTo(6, PI, 2.0); });
    // Waits for the 2 s turn begun at 158.1. The flight back to the camera's old starting x would
    // last until 170.1, so the close at 166.1 comes 6 s into it.
    timeline.at(160.1, [this, w2] {
        speaker->thrustTo(3, 1.0f, 2.0);
        speaker->moveTo(2, static_cast<float>(-2 * w2), 0.0f, 0.0f, 10.0);
    });
    // The music fades out with the scene, starting at 165.1.
    closeAt(LENGTH, true);
}
