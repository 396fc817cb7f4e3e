/*
 * Builds a series of ships that each enter from above, roam between random points and leave
 * through the bottom. A GroupDelay holds the ships and lets them in one by one. Each ship's whole
 * route is queued on its navigator when the wave is created: the jump to its entry, the roams, the
 * exit curve and a final kill command. Entry and exit positions come from the shared random
 * generator, so the order of the build steps is part of the result.
 */
#include "game/wavescripts/WaveSphereships.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/SphereShip5.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavGotoBezierFromHereRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSphereships, CLASSID_WAVESPHERESHIPS)
OQA_WAVE_CREATE_RECORD(WaveSphereships, 0xa394066b);

namespace {

// One ship per release: the first at once, then 1 to 10 s apart, at once
// when none is left.
constexpr int32_t kSphereBatch = 1;
constexpr bool kSphereForceWhenEmpty = true;
constexpr double kSphereFirstRelease = 0.0;
constexpr double kSphereSeparationMin = 1.0;
// The upper end of the wait. Clearing the field cuts it short, because kSphereForceWhenEmpty is
// set.
constexpr double kSphereSeparationMax = 10.0;
// Entries and exits across 1.2 half-widths either side, 1.3 half-heights
// above and below the centre; entering heading straight down.
constexpr double kSphereSpan = 1.2;
constexpr double kSphereAbove = 1.3;
constexpr double kSphereBelow = -1.3;
constexpr float kSphereEntryAngle = -HALF_PI;
// Roams to points within x [-0.9, 0.9), y [-0.6, 0.9) of the half field,
// at 100 units per second on 200-unit tangents.
constexpr float kSphereSpeed = 100.0f;
constexpr float kSphereRoamLeft = -0.9f;
constexpr float kSphereRoamTop = 0.9f;
constexpr float kSphereRoamRight = 0.9f;
// With a half-height of 300 the roams stay between y = -180 and 270, which leaves the lowest fifth
// of the field to ships on their way out.
constexpr float kSphereRoamBottom = -0.6f;
constexpr float kSphereTangent = 200.0f;
// The exit's first knot is replaced by the ship's place when it begins; the
// last arrives heading straight down.
constexpr float kSphereExitArrival = -100.0f;

float sphereHalfWidth() {
    const WaveScript::Bounds b = WaveScript::playfieldBounds();
    return (b.right - b.left) * 0.5f;
}

float sphereHalfHeight() {
    const WaveScript::Bounds b = WaveScript::playfieldBounds();
    return (b.top - b.bottom) * 0.5f;
}

// A shared draw across the span: lo + [0, hi - lo), each bound read afresh.
float drawAcross() {
    // With a half-width of 400 the bounds are -480 and 480, and the draw covers 960 units between
    // them. Entries and exits may therefore lie beyond the sides of the field.
    const float lo = -WaveScript::scaled(sphereHalfWidth(), kSphereSpan);
    const float hi = WaveScript::scaled(sphereHalfWidth(), kSphereSpan);
    return lo + NetRole::getCurrent()->netRandom.getF(hi - lo);
}

}  // namespace

WaveSphereships::WaveSphereships() : WaveScript(TEXT_WAVESPHERESHIPS, 0, true) {}

void WaveSphereships::local_createWave(ReceivedPacket*) {
    GroupDelay* release = createInOrder(new GroupDelay(), layer(LAYER_ENEMIES), [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kSphereFirstRelease, kSphereSeparationMin, kSphereSeparationMax, kSphereBatch,
                                     kSphereForceWhenEmpty);
    });
    if (!release) return;
    for (int32_t i = 0; i < SHIPS; ++i)
        if (!buildShip(release)) return;
}

// Makes one ship with its complete route. Each call uses two draws here, first the entry and then
// the exit, and moving either would change the positions of all later ships. False tells the
// caller to stop building.
bool WaveSphereships::buildShip(GroupDelay* release) {
    SphereShip5* ship = createInOrder(new SphereShip5(), nullptr, [](SphereShip5* s) { s->construct(); });
    if (!ship) return false;
    GroupDelayAddMemberRPC::send(release, ship);
    Navigator* navigator = ship->navigator.get();
    const float x = drawAcross();
    // Above the top edge, at y = 390 for a half-height of 300, so the ship starts out of the
    // field.
    NavigatorJumpToRPC::send(navigator, Vector(x, WaveScript::scaled(sphereHalfHeight(), kSphereAbove), 0.0f),
                             kSphereEntryAngle, nullptr);
    // Each roam is a command object of its own, created and appended in turn. All share one box
    // and speed.
    for (int32_t r = 0; r < ROAMS; ++r) {
        NavGotoBezierCustom* roam =
            createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
                NavGotoBezierCustomConstructRPC::send(c, kSphereSpeed, false, kSphereRoamLeft, kSphereRoamTop,
                                                      kSphereRoamRight, kSphereRoamBottom, kSphereTangent);
            });
        if (!roam) return false;
        NavigatorAppendCommandRPC::send(navigator, roam);
    }
    NavGotoBezierFromHere* exit = createInOrder<NavGotoBezierFromHere>(
        new NavGotoBezierFromHere(), nullptr,
        [](NavGotoBezierFromHere* c) { NavGotoBezierFromHereConstructRPC::send(c, kSphereSpeed, false, kSphereTangent); },
        [](NavGotoBezierFromHere* c) {
            // Has to be added before the exit point, because it takes the place of the curve's
            // start.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f));
            // The exit is chosen now, while the wave is built, and does not depend on where the
            // roams lead the ship.
            const float x2 = drawAcross();
            NavGotoBezierAddKnotRPC::send(c, Vector(x2, WaveScript::scaled(sphereHalfHeight(), kSphereBelow), 0.0f),
                                          Vector(0.0f, kSphereExitArrival, 0.0f));
        });
    if (!exit) return false;
    NavigatorAppendCommandRPC::send(navigator, exit);
    // Last in the queue, so the ship is removed only after the exit curve has taken it below the
    // field. The returned pointer serves merely as the success flag.
    return appendKill(navigator) != nullptr;
}
