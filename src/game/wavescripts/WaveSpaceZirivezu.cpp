/*
 * Builds a march out of two stacked movements: a closed path carries a lattice, and the enemies
 * are glued to the lattice's knots, so none of them needs a route of its own. The path must exist
 * before the lattice and the lattice before the enemies, as each is handed on to the next builder.
 * Barriers and a saucer fly by their own orders and depend on neither. A refused object stops the
 * build at that point, and what was made earlier stays.
 */
#include "game/wavescripts/WaveSpaceZirivezu.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerAlienRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSpaceZirivezu, CLASSID_WAVESPACEZIRIVEZU)
OQA_WAVE_CREATE_RECORD(WaveSpaceZirivezu, 0x729dfec5);

namespace {

// The march: straight chords, a lap of 640 units in 20 s; its top run at a
// quarter of the field's height above the centre, 100 wide, steps of 40.
constexpr float kTributeMarchRate = 0.05f;
// Four runs of 100, three steps of 40 down and one climb of 120 make the lap of 640, on average 32
// units per second.
constexpr float kTributeMarchHalfWidth = 50.0f;
constexpr float kTributeMarchStep = 40.0f;
// Has to match the list in buildMarchPath: a larger count would add zero-filled knots in the
// middle of the top run, a smaller one would not compile.
constexpr int32_t kTributeMarchKnots = 8;
// Barriers land 0.6 and 0.2 half-widths out, half a half-height below the
// centre, in 3 s from 15 % of the half-height above the top edge.
constexpr double kTributeBarrierSpread = 0.6;
constexpr double kTributeBarrierLanding = -0.5;
// Serves both the barriers' start and, as a factor, the saucer's height, so a change moves both.
constexpr double kTributeAbove = 1.15;
constexpr float kTributeBarrierFlightRate = 0.3333333f;
constexpr float kTributeBarrierArm = -100.0f;
// Straight, full-size barriers of the planet's strength, upside down.
constexpr float kTributeBarrierFactor = 1.0f;
constexpr float kTributeBarrierScale = 1.0f;
constexpr float kTributeBarrierBend = 0.0f;
constexpr float kTributeBarrierOffset = PI;
// The lattice: 6 x 3 knots over 400 x 100, starting a field height above
// the centre; it blends onto the path linearly over 4 s.
constexpr float kTributeLatticeWidth = 400.0f;
constexpr float kTributeLatticeHeight = 100.0f;
// Counted in half-heights. In a field 600 high the lattice starts at y = 600, and even its lower
// edge at 550 is far above the top edge at 300.
constexpr double kTributeLatticeStart = 2.0;
constexpr int32_t kTributeRideCurve = 1;
constexpr float kTributeRideBlendRate = 0.25f;
// Armoured bodies 28, 32, 36 by row, the fourth face, looking at the player.
constexpr int32_t kTributeFirstFrame = 28;
constexpr int32_t kTributeFrameStep = 4;
// The saucer: 10 % of the half-width beyond either edge, 0.7475 half-heights
// up; 3 s wait, then across at 100 units per second, over and over.
constexpr double kTributeSaucerOut = 1.1;
constexpr double kTributeSaucerHeight = 0.65;
constexpr double kTributeSaucerWait = 3.0;
// A speed, unlike the rates above, which are shares of a movement per second, so the crossing
// takes longer on a wider field.
constexpr float kTributeSaucerSpeed = 100.0f;
constexpr int32_t kTributeSaucerLoop = 1;

}  // namespace

WaveSpaceZirivezu::WaveSpaceZirivezu() : WaveScript(TEXT_WAVESPACEZIRIVEZU) {}

void WaveSpaceZirivezu::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    HelperBezierPath* march = buildMarchPath(helpers, bounds);
    if (!march) return;
    // The barriers need neither path nor lattice, but a refusal here still keeps both lattice and
    // saucer from being built.
    for (int32_t i = 0; i < BARRIERS; ++i)
        if (!buildBarrier(i, bounds)) return;
    HelperGrid* lattice = buildLattice(march, bounds);
    if (!lattice) return;
    for (int32_t j = 0; j < ROWS; ++j)
        for (int32_t k = 0; k < COLUMNS; ++k)
            if (!buildInvader(lattice, k, j)) return;
    // The result can be ignored because nothing is built after the saucer.
    buildSaucer();
}

// The first 0.5 gives the half-height, the second halves it again. A field 600 high gives y0 =
// 150, and the four runs lie at 150, 110, 70 and 30.
HelperBezierPath* WaveSpaceZirivezu::buildMarchPath(OqaBase* helpers, const Bounds& bounds) {
    const float y0 = (bounds.top - bounds.bottom) * 0.5f * 0.5f;
    // Right along the top, then a step down and back, three times.
    const float w = kTributeMarchHalfWidth;
    // The first number is x, the second counts the steps down from the top run.
    const float knots[kTributeMarchKnots][2] = {{-w, 0.0f}, {w, 0.0f}, {w, 1.0f}, {-w, 1.0f},
                                                {-w, 2.0f}, {w, 2.0f}, {w, 3.0f}, {-w, 3.0f}};
    return createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) {
            HelperBezierPathConstructRPC::send(p, BezierPath::STYLE_LINEAR, kTributeMarchRate, 0.0f);
        },
        [&](HelperBezierPath* p) {
            // The arms stay empty because the linear style joins the knots by straight chords.
            for (const auto& knot : knots)
                HelperBezierPathAddKnotRPC::send(p, Vector(knot[0], y0 - knot[1] * kTributeMarchStep, 0.0f), Vector());
            // Straight up from the last knot to the first; the phase wraps.
            HelperBezierPathCloseLoopRPC::send(p);
        });
}

// All four barriers start from one point above the middle of the field and fan out to their own
// landing places.
bool WaveSpaceZirivezu::buildBarrier(int32_t i, const Bounds& bounds) {
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    const float a = scaled(width * 0.5f, kTributeBarrierSpread);
    const float s = a + a;
    // The factor is negative because y grows upwards: in a field 600 high the barriers settle at y
    // = -150.
    const float landing = height * 0.5f * static_cast<float>(kTributeBarrierLanding);
    Barrier5A3* barrier = createInOrder(new Barrier5A3(), layer(LAYER_ENEMIES), [](Barrier5A3* b) {
        Barrier5A3ConstructRPC::send(b, nullptr, kTributeBarrierFactor, kTributeBarrierScale, kTributeBarrierBend,
                                     kTributeBarrierOffset);
    });
    if (!barrier) return false;
    EnemySetLeaveAtWaveEndRPC::send(barrier);
    const Vector from(0.0f, scaled(height * 0.5f, kTributeAbove), 0.0f);
    // Spreads i = 0 to 3 evenly from -a to a. With a half-width of 400, a is 240 and the barriers
    // land at x = -240, -80, 80 and 240. The 3 is BARRIERS - 1 and must change along with it; the
    // cast keeps i / 3 from being cut to a whole number.
    const Vector to(static_cast<float>(i) / 3.0f * s - a, landing, 0.0f);
    // Used at both knots, so a barrier leaves straight down and also arrives moving straight down.
    const Vector arm(0.0f, kTributeBarrierArm, 0.0f);
    NavGotoBezier* flight = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kTributeBarrierFlightRate, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, from, arm);
            NavGotoBezierAddKnotRPC::send(c, to, arm);
        });
    if (!flight) return false;
    NavigatorAppendCommandRPC::send(barrier->navigator.get(), flight);
    return true;
}

// The lattice is placed out of sight first and then given the path to ride, so the whole formation
// comes in from above as one.
HelperGrid* WaveSpaceZirivezu::buildLattice(HelperBezierPath* march, const Bounds& bounds) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), layer(LAYER_ENEMIES), [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kTributeLatticeWidth, kTributeLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            // Comes after size and orientation so that the knots are laid out from the complete
            // settings.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    Navigator* navigator = lattice->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    const float start = scaled((bounds.top - bounds.bottom) * 0.5f, kTributeLatticeStart);
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, start, 0.0f), 0.0f, nullptr);
    // Starts at phase 0, the left end of the top run. The influence grows by 0.25 per second, so
    // the lattice is drawn down from its start and is fully on the path after 1 / 0.25 = 4 s,
    // while the path position already moves on.
    NavPathPosition* ride = createInOrder<NavPathPosition>(
        new NavPathPosition(), nullptr, [march](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, march, 0.0f); },
        [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kTributeRideCurve, kTributeRideBlendRate); });
    if (!ride) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, ride);
    return lattice;
}

bool WaveSpaceZirivezu::buildInvader(HelperGrid* lattice, int32_t column, int32_t row) {
    // Rows 0, 1 and 2 give 28, 32 and 36.
    const int32_t frame = kTributeFirstFrame + kTributeFrameStep * row;
    RazizorMetal* invader = createInOrder<RazizorMetal>(
        new RazizorMetal(), layer(LAYER_ENEMIES), [](RazizorMetal* r) { RazizorConstructRPC::send(r); },
        [frame](RazizorMetal* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_METAL, frame);
            RazizorSetFaceSkinRPC::send(r, Razizor::FACE_FOURTH);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
    if (!invader) return false;
    // No blend is set here, unlike on the lattice's own ride: the entrance comes from the lattice,
    // which carries its knots in from above.
    NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* g) {
        NavGlueToGridConstructRPC::send(g, lattice, column, row, false);
    });
    if (!glue) return false;
    NavigatorAppendCommandRPC::send(invader->navigator.get(), glue);
    return true;
}

// The saucer gets a list of two orders, a wait beyond the left edge and a crossing to beyond the
// right edge, and the loop mode repeats the list.
bool WaveSpaceZirivezu::buildSaucer() {
    // The field as it is now.
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float height = bounds.top - bounds.bottom;
    UfoSaucerAlien* saucer = createInOrder(new UfoSaucerAlien(), layer(LAYER_ENEMIES),
                                           [](UfoSaucerAlien* u) { UfoSaucerAlienConstructRPC::send(u); });
    if (!saucer) return false;
    Navigator* navigator = saucer->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    NavigatorSetLoopModeRPC::send(navigator, kTributeSaucerLoop);
    // In a field 600 high this is 300 * 1.15 * 0.65 = 224.25.
    const float y = static_cast<float>(static_cast<double>(height * 0.5f) * kTributeAbove * kTributeSaucerHeight);
    // The factor -0.5 makes this the left side. With a field 800 wide the saucer waits at x = -440
    // and crosses to 440.
    const float x = scaled((bounds.right - bounds.left) * -0.5f, kTributeSaucerOut);
    // The wait names its own position, so each round begins at the left again although the
    // crossing ended at the right. Both places lie beyond the edges, which keeps the change of
    // sides off the field.
    NavStatic* wait = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(x, y, 0.0f), 0.0f); },
        [](NavStatic* c) { NavSetDurationRPC::send(c, kTributeSaucerWait); });
    if (!wait) return false;
    NavigatorAppendCommandRPC::send(navigator, wait);
    const Vector across(scaled(halfWidth, kTributeSaucerOut), y, 0.0f);
    // The 880 units of the example take 8.8 s at this speed; with the wait of 3 s a round lasts
    // 11.8 s.
    NavGotoPoint* crossing = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, kTributeSaucerSpeed, false, across);
    });
    if (!crossing) return false;
    // Has to be appended after the wait, since the order of the list is the order of the round.
    NavigatorAppendCommandRPC::send(navigator, crossing);
    return true;
}
