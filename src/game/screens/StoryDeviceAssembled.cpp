/*
 * Shows the fan being switched on in stages: music out, start sound, blades, glow. The constructor
 * lays out the props and fills the timeline; from then on StoryFanScene turns spinSpeed and
 * glowLevel into blade frames and glow in each tick.
 */
#include "game/screens/StoryDeviceAssembled.h"

#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryScenery.h"

namespace {

constexpr StoryLine DEVICE_LINES[] = {
    {3.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE1X1, 4, true},
    {7.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE1X2, 4, false},
    {14.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHDONE1X3, 3, true},
    {17.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE1X4, 2, false},
};

}  // namespace

StoryDeviceAssembled::StoryDeviceAssembled() : StoryFanScene(L"StoryDeviceAssembled") {
    music = findStreamResource(L"musicTheme");
    const int w = screenWidth();
    const int h = screenHeight();
    const float sunX = static_cast<float>(-(w / 2)), sunY = static_cast<float>(h / 2);

    // The sun still under its shadow, the feathers below it, the Earth with the fan.
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, sunX, sunY, 1.5f, 2.0f);
    addSunShadow(propLayer, sunX, sunY, 2.0f, 0xc0000000u);
    addFeatherField(propLayer, L"henterpriseCutscene:3", 100,
                    FeatherSpread{sunX, sunY, 0.0f, PI, PI, static_cast<float>(2 * (w / 2))});
    addFan();

    // The hero's ship in orbit, idling.
    auto* ship = new CutsceneHeroShip();
    ship->setPosition(0.0f, static_cast<float>(-(h / 8)), 0.0f);
    ship->setThrust(0.25f);
    speaker = ship;
    // Appended after the fan, so the ship is drawn in front of it.
    propLayer->appendChild(ship);
    setCameraPosition(static_cast<float>(w / 8), 0.0f);

    addLines(DEVICE_LINES);
    // The last line ends at 19.1 s, and the music is gone by 20.1 s, when the start sound comes.
    timeline.at(19.1, [] {
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    timeline.at(20.1, [this] {
        if (Sound* start = findSoundResource(L"fanStart")) fanSound.play(start, Vector(), 1.0f, 1.0f, 0.0);
    });
    // At 0.125 a second the blades reach full speed at 30.1 s, when the glow sets in; that is
    // complete at 34.1 s, 7 s before the close.
    timeline.at(22.1, [this] { spinSpeed.setTarget(1.0f); });
    timeline.at(30.1, [this] { glowLevel.setTarget(1.0f); });
    closeAt(LENGTH, true);
}
