#include "game/screens/StoryPlanetScene.h"

#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Renderable.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryScenery.h"

namespace {
// After the dive or departure starts: the star streaks, then the close.
constexpr double STREAKS_AFTER = 3.0;
constexpr double CLOSE_AFTER = 5.0;
constexpr double THRUST_TIME = 1.0;
constexpr double LINES_START = 9.1;
constexpr double FLY_IN_START = 0.1;
}  // namespace

StoryPlanetScene::Values StoryPlanetScene::valuesOf(Planet which) {
    const int w = screenWidth();
    const int h = screenHeight();
    const float w2 = static_cast<float>(w / 2), h2 = static_cast<float>(h / 2);
    const float w4 = static_cast<float>(w / 4), h4 = static_cast<float>(h / 4);
    const float w8 = static_cast<float>(w / 8), h8 = static_cast<float>(h / 8);
    const Values table[PLANETS] = {
        // Water: the sun below left, the ship from the left.
        {true, -2 * w2, -h2, L"planets:0", w4, h4, -3 * w2, 50, 0, -2 * w2, 0, -h8, w8, 58.1, w4, 0.3926991f, 31.1,
         3 * w2},
        // Cave: the sun above left, the ship from the right.
        {true, static_cast<float>((w / 2) * -1.5), h2, L"planets:1", -w4, -h4, 3 * w2, -50, PI, 2 * w2, 0, h8, -w8,
         54.1, -w4, 3.5342917f, 42.1, -3 * w2},
        // Ice: no sun.
        {false, 0, 0, L"planets:2", -w4, h8, 3 * w2, 50, PI, 2 * w2, 0, -h8, -w8, 49.1, -w4, 2.7488937f, 33.1, -3 * w2},
    };
    return table[which];
}

StoryPlanetScene::StoryPlanetScene(const wchar_t* sceneName_, Planet planet_, Kind kind_, const StoryLine* lines,
                                   size_t lineCount)
    : StoryOverlay(sceneName_, 0.0), planet(planet_), kind(kind_) {
    const Values v = valuesOf(planet);
    const bool bArrival = kind == ARRIVAL;
    // An arrival lets the route map's music play on.
    if (!bArrival) music = findStreamResource(L"musicTheme");

    // Stars, sun and planet.
    addStoryStarfield(propLayer);
    if (v.bSun) addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, v.sunX, v.sunY, 1.5f, 2.0f);
    auto* world = new Renderable();
    const Vector at(v.planetX, v.planetY, 0.0f);
    world->setTransform(findSkinResource(v.planetSkin), &at, nullptr, nullptr, nullptr);
    propLayer->appendChild(world);

    // The hero's ship, flying in at full thrust or waiting where the arrival left it.
    auto* ship = new CutsceneHeroShip();
    if (bArrival) {
        ship->setPosition(v.startX, v.startY, 0.0f);
        ship->setAngle(v.startAngle);
        ship->setThrust(1.0f);
        setCameraPosition(v.cameraStartX, 0.0f);
    } else {
        // The ship waits where the fly-in ended, heading as it arrived.
        ship->setPosition(0.0f, v.targetY, 0.0f);
        ship->setAngle(v.startAngle);
        ship->setThrust(IDLE_THRUST);
        setCameraPosition(v.cameraTargetX, 0.0f);
    }
    speaker = ship;
    propLayer->appendChild(ship);

    // The script.
    const double leave = bArrival ? v.diveTime : v.departureTime;
    if (bArrival) {
        timeline.at(FLY_IN_START, [this, v, ship] {
            ship->moveTo(3, 0.0f, v.targetY, 0.0f, FLY_IN_TIME);
            moveCameraTo(3, v.cameraTargetX, 0.0f, FLY_IN_TIME);
        });
        timeline.at(LINES_START, [ship] { ship->thrustTo(3, IDLE_THRUST, THRUST_TIME); });
    }
    addLines(lines, lineCount);
    timeline.at(leave, [v, ship, bArrival] {
        ship->thrustTo(3, 1.0f, THRUST_TIME);
        if (bArrival) {
            ship->moveTo(2, v.diveX, 0.0f, 0.0f, DIVE_TIME);
            ship->rotateTo(2, v.diveAngle, DIVE_TIME);
            ship->scaleTo(2, DIVE_SCALE, DIVE_TIME);
        } else {
            ship->moveTo(2, v.departureX, 0.0f, 0.0f, DIVE_TIME);
        }
    });
    timeline.at(leave + STREAKS_AFTER, [] {
        setStarStreaks(1.0f);
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    timeline.at(leave + CLOSE_AFTER, [this] { bCloseRequested = true; });
}
