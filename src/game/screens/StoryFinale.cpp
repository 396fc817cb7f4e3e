/*
 * Plays the closing celebration around a fan that is already running. Dialogue, the push on the
 * Earth and the shutdown are separate timeline actions matched to one another only by their times,
 * so a change to one time calls for a look at the others. The base class carries blades and glow
 * along with the planet.
 */
#include "game/screens/StoryFinale.h"

#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryScenery.h"

namespace {
// How far the fan pushes the Earth, and over how long.
constexpr float PUSH = 100.0f;
// The push runs from 18.1 s to 42.1 s, the moment the blades come to rest.
constexpr double PUSH_TIME = 24.0;

constexpr StoryLine FINALE_LINES[] = {
    {3.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X1, 3, true},
    {6.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE3X2, 4, false},
    {12.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X3, 3, true},
    {18.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X4, 3, true},
    {21.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X5, 3, true},
    {24.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X6, 3, true},
    {27.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE3X7, 6, false},
    {38.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X8, 3, true},
    {45.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE3X9, 5, false},
    {50.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE3X10, 5, true},
    {55.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE3X11, 3, false},
    {61.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE3X12, 3, false},
};
}  // namespace

StoryFinale::StoryFinale() : StoryFanScene(L"StoryFinale") {
    music = findStreamResource(L"musicWin");
    const int w = screenWidth();
    const int h = screenHeight();

    // The sun is free; the fan already runs at full speed and glows.
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, static_cast<float>(-(w / 2)), static_cast<float>(h / 2), 1.5f,
                2.0f);
    // Creates planet, which the push action below uses without a null test.
    addFan();
    auto* ship = new CutsceneHeroShip();
    ship->setPosition(0.0f, static_cast<float>(-(h / 8)), 0.0f);
    ship->setThrust(0.25f);
    speaker = ship;
    propLayer->appendChild(ship);
    setCameraPosition(static_cast<float>(w / 8), 0.0f);
    // setValue skips the ramp; with setTarget the blades would need 8 s to reach full speed.
    spinSpeed.setValue(1.0f);
    glowLevel.setValue(1.0f);

    addLines(FINALE_LINES);
    timeline.at(18.1, [this] {
        // The position is read when the action runs, and only x changes, by 100.
        const Vector& at = planet->animPosition.value;
        planet->moveTo(6, at.x + PUSH, at.y, at.z, PUSH_TIME);
    });
    timeline.at(21.1, [] {
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    // The loop gets a second to stop while the stop sound begins in its own LoopingSound, so the
    // two can overlap. The glow, at 0.25 a second, is out by 32.1 s.
    timeline.at(28.1, [this] {
        fanSound.stop(1.0);
        if (Sound* stop = findSoundResource(L"fanStop")) stopSound.play(stop, Vector(), 1.0f, 1.0f, 1.0);
        glowLevel.setTarget(0.0f);
    });
    // Running down at 0.125 a second takes 8 s, until 42.1 s.
    timeline.at(34.1, [this] { spinSpeed.setTarget(0.0f); });
    closeAt(LENGTH, true);
}

// The loop starts here and not in the constructor, so building the scene makes no sound.
void StoryFinale::onActivate(bool bFirstTime) {
    StoryFanScene::onActivate(bFirstTime);
    if (Sound* loop = findSoundResource(L"fanLoop")) fanSound.play(loop, Vector(), 1.0f, 1.0f, 0.0);
}
