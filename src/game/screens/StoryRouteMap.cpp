#include "game/screens/StoryRouteMap.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/LadderSprite.h"

namespace {

struct RouteKnot {
    float px, py;
    float cx, cy;
};
// Each knot's point and its control point; the journey ends where it began.
constexpr RouteKnot ROUTE[StoryRouteMap::KNOTS] = {
    {-230, -137, -286, -77}, {-112, -39, -70, -33}, {8, -62, 29, -96},   {121, -61, 154, -94},
    {243, -76, 300, 7},      {250, 75, 229, 119},   {291, 134, 327, 86}, {169, 97, 120, 127},
    {54, 119, 24, 165},      {-100, 194, -149, 148}, {-255, 111, -242, 37}, {-128, -6, -79, -48},
    {-230, -137, -286, -77},
};
// The stops along it; the last three are the route's end.
constexpr int MEASURED_STOPS = 9;
constexpr float STOPS[MEASURED_STOPS] = {0, 186, 559, 559, 876, 876, 1604, 1604, 1778};

constexpr uint32_t MAP_COLOUR = 0xff00ccffu;
constexpr float SHIP_SCALE = 0.75f;
// Radians per second of a spinning ship.
constexpr double SPIN_RATE = 8.0;
// Engine thrust while waiting; full half-way.
constexpr float IDLE_THRUST = 0.25f;

}  // namespace

StoryRouteMap::StoryRouteMap(int chapter_, bool bSpin_, SoundStream* music_)
    : StarMapOverlay(L"StoryRouteMap"), chapter(chapter_), bSpin(bSpin_) {
    if (chapter < 0 || chapter > CHAPTERS - 2) OQA_FATAL(L"Unknown route chapter %d", chapter);
    music = music_;

    // The route and its stops.
    for (const RouteKnot& k : ROUTE) route.addKnot(Vector(k.px, k.py, 0.0f), Vector(k.cx - k.px, k.cy - k.py, 0.0f));
    for (int j = 0; j < CHAPTERS; ++j) chapterDistance[j] = j < MEASURED_STOPS ? STOPS[j] : route.totalLength;

    // This chapter's leg.
    progress.setValue(chapterDistance[chapter]);
    progress.setTarget(chapterDistance[chapter + 1]);

    // The band.
    band = new LadderSprite();
    band->bDisabled = true;
    propLayer->appendChild(band);

    // The markers of the stops reached so far.
    for (int j = 0; j < CHAPTERS; ++j) {
        if (!isShown(j) || j > chapter + 1) continue;
        auto* marker = new Renderable();
        marker->color = MAP_COLOUR;
        const Vector place = route.evaluate(chapterDistance[j], nullptr, false, false);
        marker->setTransform(findSkinResource(L"mapMarker:0"), &place, nullptr, nullptr, nullptr);
        propLayer->appendChild(marker);
    }

    // The ship.
    auto* ship = new CutsceneShip();
    ship->setScale(SHIP_SCALE);
    speaker = ship;
    propLayer->appendChild(ship);

    // Their names, above the markers and over everything else.
    for (int j = 0; j < CHAPTERS; ++j) {
        if (!isShown(j) || j > chapter + 1) continue;
        const Vector place = route.evaluate(chapterDistance[j], nullptr, false, false);
        auto* name = new TextLabel(text(TEXT_PLANETNAME0 + j), GLOBAL ? GLOBAL->fontSmallOutline : nullptr, MAP_COLOUR,
                                   std::trunc(place.x), std::trunc(place.y) + 10.0f, place.z);
        name->bShadow = 0;
        name->flags = 36;
        appendChild(name);
    }

    // Still for 4 s.
    StateBase::gotoState(1, false, 4.0);
}

bool StoryRouteMap::isShown(int j) { return j >= 0 && j <= 6 && ((SHOWN_CHAPTERS >> j) & 1u) != 0; }

void StoryRouteMap::onStateTimeout() {
    switch (state) {
        case 1: StateBase::gotoState(2, false, 10.0); break;
        case 2:
            setStarStreaks(1.0f);
            StateBase::gotoState(3, false, 2.0);
            break;
        case 3: bCloseRequested = true; break;
        default: break;
    }
}

void StoryRouteMap::tickContents(double time, double delta) {
    // The leg is flown in state 1 only.
    if (state == 1) progress.tick(time, delta);

    // The band reaches the ship.
    const float distance = progress.value;
    band->setLength(route, distance);

    // The ship on the route, heading along it or spinning.
    float heading = 0.0f;
    const Vector place = route.evaluate(distance, &heading, false, false);
    speaker->setPosition(place.x, place.y, place.z);
    speaker->setAngle(bSpin ? static_cast<float>(SPIN_RATE * time) : heading);
    speaker->setThrust(InterpolatedValue::interpolateClamped(9, IDLE_THRUST, 1.0f, progress.progress));

    StarMapOverlay::tickContents(time, delta);
}
