/*
 * Stacks several motions: the carrier falls in, lattices and barriers are held at offsets from it,
 * and each bird is glued to one lattice knot, so a bird's place is the sum of fall, stroke and
 * ripple without a path of its own. That sets the build order: carrier first, then each lattice
 * before its birds, since every step passes a pointer to the object it hangs from. The strokes are
 * a repeating loop shifted in time from lattice to lattice. A refused object ends the build where
 * it stands.
 */
#include "game/wavescripts/Wave3DescendingGroups.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave3DescendingGroups, CLASSID_WAVE3DESCENDINGGROUPS)
OQA_WAVE_INTRO_RECORD(Wave3DescendingGroups, 0x4dc92aeb);
OQA_WAVE_CREATE_RECORD(Wave3DescendingGroups, 0x40ebabe4);

namespace {

constexpr float kEngineZoom = 1.25f;
// The carrier never turns; it falls from a field's height up (pulled down
// by 1.15 H/6) to (0, 100) in 2 s and stays.
constexpr int32_t kEngineCarrierFixed = 0;
constexpr float kEngineCarrierRate = 0.5f;
constexpr double kEngineCarrierPull = 1.15 / 6.0;
constexpr float kEngineCarrierRest = 100.0f;
constexpr float kEngineCarrierArrival = -1.0f;
// Lattices stand 0.666 of the half-width apart; 200 x 250 with a ripple of
// 10 up and down, a turn a second, half a turn across columns and rows.
constexpr double kEngineLatticeStep = 0.666;
constexpr float kEngineLatticeWidth = 200.0f;
constexpr float kEngineLatticeHeight = 250.0f;
constexpr double kEngineRippleRate = static_cast<double>(TWO_PI);
constexpr float kEngineRippleAmplitude = 10.0f;
// Scales the amplitude per axis, 10 x 0 sideways and 10 x 1 vertically, so the knots have no
// sideways motion.
constexpr MeshSkin::Pair kEngineUpAndDown{0.0f, 1.0f};
// The navigator drops the jump and the first delay, then repeats the stroke.
constexpr int32_t kEngineRepeatStroke = 3;
// Lattice k waits 3k + 1 s, then sinks 250 at 0.333 of the way a second,
// rises as fast and rests 3 s.
constexpr double kEngineFirstWait = 1.0;
// Matches the stroke time (1 / 0.333 is about 3 s) and the rest, which keeps the lattices a third
// of the 9 s cycle apart. Lattice 0 sinks from 1 to 4 s, rises to 7 s and rests to 10 s; lattice 1
// sinks from 4 s, lattice 2 from 7 s. From then on one sinks, one rises and one rests. Changing
// just one of these times breaks the pattern.
constexpr double kEngineWaitStep = 3.0;
constexpr float kEngineStrokeRate = 0.333f;
constexpr float kEngineStroke = -250.0f;
constexpr double kEngineRest = 3.0;
// Chickens' body frame 36, 8 less per lattice; heads follow the player.
constexpr int32_t kEngineFrameBase = 36;
constexpr int32_t kEngineFrameStep = -8;
// Barrier columns at -0.333 and +0.333 of the half-width; rows from -0.4 to
// +0.4 of the half-height. Full strength and size, straight.
constexpr double kEngineBarrierLeft = -0.333;
constexpr double kEngineBarrierStep = 0.666;
constexpr double kEngineBarrierBottom = -0.4;
constexpr double kEngineBarrierSpan = 0.8;

// Towards zero to a whole unit.
float wholeUnits(double value) { return static_cast<float>(std::trunc(value)); }

}  // namespace

Wave3DescendingGroups::Wave3DescendingGroups() : WaveScript(TEXT_WAVE3DESCENDINGGROUPS) {}

void Wave3DescendingGroups::local_showIntro() {
    Wave::local_showIntro();
    // Written after the base intro, so this value is the one that stands when the intro returns.
    zoom = kEngineZoom;
}

void Wave3DescendingGroups::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    Field field;
    field.width = bounds.right - bounds.left;
    field.height = bounds.top - bounds.bottom;
    DummyEnemy* carrier = buildCarrier(enemies, field);
    if (!carrier) return;
    for (int32_t k = 0; k < LATTICES; ++k)
        if (!buildLattice(enemies, carrier, k, field)) return;
    for (int32_t b = 0; b < 2; ++b)
        for (int32_t m = 0; m < BARRIERS_PER_SIDE; ++m)
            if (!buildBarrier(enemies, carrier, b, m, field)) return;
}

DummyEnemy* Wave3DescendingGroups::buildCarrier(OqaBase* enemies, const Field& field) {
    DummyEnemy* carrier = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!carrier) return nullptr;
    Navigator* navigator = carrier->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kEngineCarrierFixed);
    // The true makes the rate a share of the curve per second, so the fall takes 2 s whatever the
    // field's height.
    NavGotoBezier* fall = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kEngineCarrierRate, true); },
        [&field](NavGotoBezier* c) {
            // For a field 600 high the tangent is -115, pointing down. The start at y = 600 is a
            // whole field height above the centre, so even the lowest barrier, 120 below the
            // carrier, begins at 480, well over the top edge at 300.
            const auto pull = static_cast<float>(-kEngineCarrierPull * field.height);
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, field.height, 0.0f), Vector(0.0f, pull, 0.0f));
            // With a tangent of one unit the curve has almost no speed left at its end, so the
            // carrier settles into its rest.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, kEngineCarrierRest, 0.0f),
                                          Vector(0.0f, kEngineCarrierArrival, 0.0f));
        });
    if (!fall) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, fall);
    return carrier;
}

bool Wave3DescendingGroups::buildLattice(OqaBase* enemies, DummyEnemy* carrier, int32_t k, const Field& field) {
    const double halfWidth = field.width / 2.0;
    // With a field 800 wide the lattices land at -266, 0 and 266: 266.4 is cut towards zero on
    // both sides, which keeps the outer two symmetric.
    const float x = wholeUnits(-kEngineLatticeStep * halfWidth + k * kEngineLatticeStep * halfWidth);
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [&](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kEngineLatticeWidth, kEngineLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            g->setWaveEffect(kEngineRippleRate, 0.0f, kEngineRippleAmplitude, PI, PI, kEngineUpAndDown,
                             kEngineUpAndDown, kEngineUpAndDown, kEngineUpAndDown);
            // Comes after the size, knot and wave settings, so the grid is rebuilt from their
            // final values.
            HelperGridRebuildRPC::send(g);
            Navigator* navigator = g->navigator.get();
            NavigatorSetOrientationRPC::send(navigator, kEngineCarrierFixed);
            NavigatorJumpToRPC::send(navigator, Vector(x, 0.0f, 0.0f), 0.0f, carrier);
            // Counts the commands that repeat: down, up, rest. Adding a command to the cycle or
            // taking one out has to change this number too, or the loop would start in the wrong
            // place.
            NavigatorSetLoopModeRPC::send(navigator, kEngineRepeatStroke);
        });
    if (!lattice) return false;
    Navigator* navigator = lattice->navigator.get();
    const double wait = kEngineFirstWait + kEngineWaitStep * k;
    // Each command of the lattice gets this binding, the delays as well, so the lattice keeps its
    // place on the carrier through all of them. With the carrier resting at y = 100, the lower
    // target (x, -250) is y = -150 on the field.
    auto onCarrier = [carrier](NavCommand* c) { NavSetAttachedFormationRPC::send(c, carrier); };
    NavDelay* first = createInOrder<NavDelay>(
        new NavDelay(), nullptr, [wait](NavDelay* c) { NavDelayConstructRPC::send(c, wait); }, onCarrier);
    if (!first) return false;
    NavigatorAppendCommandRPC::send(navigator, first);
    // Down first, then back to 0, the height the jump set, so a cycle ends where it began and can
    // repeat smoothly.
    for (const float depth : {kEngineStroke, 0.0f}) {
        NavGotoPoint* stroke = createInOrder<NavGotoPoint>(
            new NavGotoPoint(), nullptr,
            [&](NavGotoPoint* c) {
                NavGotoPointConstructRPC::send(c, kEngineStrokeRate, true, Vector(x, depth, 0.0f));
            },
            onCarrier);
        if (!stroke) return false;
        NavigatorAppendCommandRPC::send(navigator, stroke);
    }
    NavDelay* rest = createInOrder<NavDelay>(
        new NavDelay(), nullptr, [](NavDelay* c) { NavDelayConstructRPC::send(c, kEngineRest); }, onCarrier);
    if (!rest) return false;
    NavigatorAppendCommandRPC::send(navigator, rest);
    for (int32_t i = 0; i < COLUMNS; ++i)
        for (int32_t j = 0; j < ROWS; ++j) {
            Enemy* bird = makeBird(enemies, k, i, j);
            if (!bird) return false;
            // The hold is the bird's sole command; fall and strokes reach it through the lattice,
            // which has to exist by now.
            NavGlueToGrid* hold = createInOrder(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* h) {
                NavGlueToGridConstructRPC::send(h, lattice, i, j, false);
            });
            if (!hold) return false;
            NavigatorAppendCommandRPC::send(bird->navigator.get(), hold);
        }
    return true;
}

// Returns the common base, so buildLattice can glue either kind the same way. The parity test
// splits the 20 knots into 10 chicks and 10 Razizors: (0, 0) is a chick, (1, 0) and (0, 1) are
// not.
Enemy* Wave3DescendingGroups::makeBird(OqaBase* enemies, int32_t k, int32_t i, int32_t j) {
    // A checkerboard with a chick on the top-left knot.
    if ((i + j) % 2 == 0) return createInOrder(new Chick(), enemies, [](Chick* c) { ChickConstructRPC::send(c); });
    // 36, 28 and 20 for lattices 0, 1 and 2; from k = 5 it would turn negative.
    const int32_t frame = kEngineFrameBase + kEngineFrameStep * k;
    return createInOrder<Razizor>(
        new Razizor(), enemies, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

bool Wave3DescendingGroups::buildBarrier(OqaBase* enemies, DummyEnemy* carrier, int32_t b, int32_t m,
                                         const Field& field) {
    const double halfWidth = field.width / 2.0;
    const double halfHeight = field.height / 2.0;
    // In double, so the inner rows land on whole units either side of zero.
    const float x = wholeUnits(kEngineBarrierLeft * halfWidth + b * kEngineBarrierStep * halfWidth);
    // The 3.0 is BARRIERS_PER_SIDE - 1, so m = 0 and m = 3 hit both ends of the span. For a half
    // height of 301 the rows are -120, -40, 40 and 120, cut from 120.4 and 40.13.
    const float y = wholeUnits(kEngineBarrierBottom * halfHeight + (m / 3.0) * kEngineBarrierSpan * halfHeight);
    Barrier5B1* barrier = createInOrder<Barrier5B1>(
        new Barrier5B1(), enemies,
        [](Barrier5B1* s) { Barrier5B1ConstructRPC::send(s, nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
        [&](Barrier5B1* s) {
            // The barriers get no route or kill of their own here, so this call is what lets them
            // go.
            EnemySetLeaveAtWaveEndRPC::send(s);
            NavigatorJumpToRPC::send(s->navigator.get(), Vector(x, y, 0.0f), 0.0f, carrier);
        });
    return barrier != nullptr;
}
