#include "game/screens/StoryEarthReturn.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "fx/SoundGroup.h"
#include "game/effects/LoopingSound.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/RazizorPuppetProp.h"
#include "game/screens/StoryScenery.h"
#include "platform/ProgramRandom.h"

namespace {
// The pluck's length in single precision: the volume reaches 1 at its end.
constexpr float PLUCK_SPAN = 14.999998f;
// How far from the Earth's centre the puppets rise.
constexpr float SPAWN_RADIUS = 80.0f;
// Frame steps are sums of rounded times: six steps of 1/60 s may fall a hair
// short of 0.1 s, which must not hold the pair back a whole frame.
constexpr double SPAWN_SLACK = 1e-6;

constexpr StoryLine EARTH_RETURN_LINES[] = {
    {9.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHARRIVE1, 3, true},
    {13.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHARRIVE2, 5, false},
    {18.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHARRIVE3, 4, false},
    {22.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHARRIVE4, 6, false},
    {29.1, StoryLine::HERO, TEXT_CUTSCENEPLANETEARTHARRIVE5, 6, true},
};
}  // namespace

StoryEarthReturn::StoryEarthReturn() : StoryOverlay(L"StoryEarthReturn", 0.0) {
    const int w = screenWidth();
    const int h = screenHeight();
    const float sunX = static_cast<float>(-(w / 2)), sunY = static_cast<float>(h / 2);

    // The sun under its shadow, the feathers below it, the Earth.
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, sunX, sunY, 1.5f, 2.0f);
    addSunShadow(propLayer, sunX, sunY, 2.0f, 0xc0000000u);
    addFeatherField(propLayer, L"henterpriseCutscene:3", 100,
                    FeatherSpread{sunX, sunY, 0.0f, PI, PI, static_cast<float>(2 * (w / 2))});
    auto* earth = new Renderable();
    const Vector earthAt(static_cast<float>(w / 4), static_cast<float>(h / 8), 0.0f);
    earth->setTransform(findSkinResource(L"planets:3"), &earthAt, nullptr, nullptr, nullptr);
    propLayer->appendChild(earth);
    spawnLayer = new OqaBase();
    propLayer->appendChild(spawnLayer);

    // The hero's ship flies in from the left.
    auto* ship = new CutsceneHeroShip();
    ship->setPosition(static_cast<float>(-3 * (w / 2)), 50.0f, 0.0f);
    ship->setThrust(1.0f);
    speaker = ship;
    propLayer->appendChild(ship);
    setCameraPosition(static_cast<float>(-2 * (w / 2)), 0.0f);

    timeline.at(0.1, [this, ship, w, h] {
        ship->moveTo(3, 0.0f, static_cast<float>(-(h / 8)), 0.0f, 10.0);
        moveCameraTo(3, static_cast<float>(w / 8), 0.0f, 10.0);
    });
    timeline.at(9.1, [ship] { ship->thrustTo(3, 0.25f, 1.0); });
    addLines(EARTH_RETURN_LINES);
    timeline.during(PLUCK_START, PLUCK_END, [this] { pluck(frameTime, frameStep); });
    // The close two seconds after the streaks.
    timeline.at(36.1, [] {
        setStarStreaks(1.0f);
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    timeline.at(LENGTH, [this] { bCloseRequested = true; });
}

void StoryEarthReturn::tickContents(double time, double delta) {
    frameTime = time;
    frameStep = delta;
    StoryOverlay::tickContents(time, delta);
}

void StoryEarthReturn::pluck(double now, double delta) {
    const int w = screenWidth();
    const int h = screenHeight();

    // A pair at most each frame: the timer restarts from 0.
    spawnTimer += delta;
    if (spawnTimer + SPAWN_SLACK >= spawnInterval) {
        const float f = static_cast<float>(now - PLUCK_START) / PLUCK_SPAN;
        spawnTimer = 0.0;
        const float a = programRandomFraction() * 2.0f * PI;
        const float r = programRandomFraction() * SPAWN_RADIUS;
        const Vector at(static_cast<float>(w / 4) + std::cos(a) * r, static_cast<float>(h / 8) + std::sin(a) * r, 0.0f);
        SoundGroup* plucks = findSoundGroupResource(L"razizorPlucks");
        for (int i = 0; i < 2; ++i) {
            auto* puppet = new RazizorPuppetProp(at.x, at.y, at.z);
            puppet->flyRate = (programRandomFraction() * 0.25 + 0.75) / 15.0;
            puppet->rotation.z = programRandomFraction() * PI / 4.0f - PI / 8.0f;
            puppet->updateVisuals();
            spawnLayer->prependChild(puppet);

            // Played once: the temporary lets go and the pluck plays to its end.
            Sound* sound = plucks ? plucks->pick() : nullptr;
            const float pan = programRandomFraction() * static_cast<float>(w / 2);
            const float rate = programRandomFraction() * 0.3f + 0.5f;
            if (sound) {
                LoopingSound once;
                once.play(sound, Vector(pan, 0.0f, 0.0f), rate, f, 0.0);
                once.release();
            }
        }
    }

    // Every puppet on its way to the ship, growing as it rises.
    const Vector goal = speaker ? speaker->position : Vector();
    for (BasicLink* link = spawnLayer->firstChild; link; link = link->next) {
        auto* puppet = dynamic_cast<RazizorPuppetProp*>(link);
        if (!puppet) continue;
        puppet->flyProgress = std::min(1.0f, static_cast<float>(puppet->flyProgress + puppet->flyRate * delta));
        const float s = puppet->flyProgress * puppet->flyProgress;
        puppet->scale = Vector(s, s, 1.0f);
        interpolateVector(&puppet->homePosition, puppet->startPosition, goal, 2, puppet->flyProgress);
    }
}
