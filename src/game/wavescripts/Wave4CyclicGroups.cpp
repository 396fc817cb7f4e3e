/*
 * Builds a travelling formation: one closed Bezier path, four grids that tour it, and an occupant
 * glued to each grid knot. The path comes first because the navigation commands of the grids take
 * a pointer to it, and each grid must exist before its knots can be filled. The grids keep apart
 * purely by starting their tours at different stops, since their commands have equal lengths. A
 * null from createInOrder travels back up as null or false and ends the build there, leaving what
 * was already made in place.
 */
#include "game/wavescripts/Wave4CyclicGroups.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4CyclicGroups, CLASSID_WAVE4CYCLICGROUPS)
OQA_WAVE_INTRO_RECORD(Wave4CyclicGroups, 0x0c1a92af);
OQA_WAVE_CREATE_RECORD(Wave4CyclicGroups, 0x5b5c8a28);

namespace {

// The later form's play field is a quarter larger.
constexpr float kCyclicLaterZoom = 1.25f;
// The loop: the top edge's middle, a third of the width right, the centre,
// a third left, and back; arms 400 along the top, 100 down elsewhere.
constexpr double kCyclicSideStop = 0.333;
constexpr float kCyclicTopArm = 400.0f;
constexpr float kCyclicArm = -100.0f;
// Lattices of 3 x 4 knots, 105 x 200, bobbing up to 5 up and down every 2 s.
constexpr float kCyclicLatticeWidth = 105.0f;
constexpr float kCyclicLatticeHeight = 200.0f;
// This is an angular rate: a full turn of 2 pi at pi per second gives the 2 s period.
constexpr double kCyclicBobRate = PI;
constexpr float kCyclicBobAmplitude = 5.0f;
constexpr MeshSkin::Pair kCyclicUpAndDown{0.0f, 1.0f};
// The navigator drops the parking place and the arrival once, then repeats the legs.
constexpr int32_t kCyclicLoopAfterArrival = 3;
// A 6-s blend onto the stop; legs of 6 s, eased by (1 - cos(t pi)) / 2.
constexpr int32_t kCyclicArrivalBlend = 3;
// The reciprocal of kCyclicStepTime. The two must change together, or a blend or leg would no
// longer fill its 6 s exactly.
constexpr float kCyclicStepRate = 1.0f / 6.0f;
constexpr double kCyclicStepTime = 6.0;
constexpr int32_t kCyclicLegEasing = 6;
// First form: body frame -4 - 8g, rows from 0.6 to full brightness.
constexpr int32_t kCyclicFirstFrame = -4;
// Lattices 0 to 3 get the frames -4, -12, -20 and -28.
constexpr int32_t kCyclicFrameStep = -8;
constexpr double kCyclicDarkest = 0.6;
constexpr double kCyclicBrightening = 0.4;
// Birds lean with their heading.
constexpr int32_t kCyclicLean = 1;
// Spheres: no anchor, full strength and size, straight.
constexpr float kCyclicSphereFactor = 1.0f;
constexpr float kCyclicSphereScale = 1.0f;

// The two inner knots of the middle column, so 2 of the 12 in a lattice. The literals fit a 3 x 4
// grid and do not follow COLUMNS or ROWS.
bool isSpecialKnot(int32_t c, int32_t r) { return c == 1 && (r == 1 || r == 2); }

}  // namespace

Wave4CyclicGroups::Wave4CyclicGroups() : WaveScript(TEXT_WAVE4CYCLICGROUPS) {}

void Wave4CyclicGroups::local_showIntro() {
    Wave::local_showIntro();
    // Assigned in both forms, so the first form puts the zoom back to 1 whatever it held before.
    zoom = isLaterForm() ? kCyclicLaterZoom : 1.0f;
}

// Coordinates are measured from the field's centre, so the top edge lies at height / 2. A full
// build makes 4 x 12 = 48 occupants, and the first refusal ends the whole build, not just the
// current lattice.
void Wave4CyclicGroups::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    const float side = static_cast<float>(kCyclicSideStop * width);
    HelperBezierPath* path = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); },
        [&](HelperBezierPath* p) {
            const Vector down(0.0f, kCyclicArm, 0.0f);
            // The order of the knots gives STOPS its meaning: the fractions run from the top knot
            // to the right, the centre, the left and back. Reordering knots here would send the
            // lattices to other places.
            HelperBezierPathAddKnotRPC::send(p, Vector(0.0f, height / 2.0f, 0.0f), Vector(kCyclicTopArm, 0.0f, 0.0f));
            HelperBezierPathAddKnotRPC::send(p, Vector(side, 0.0f, 0.0f), down);
            HelperBezierPathAddKnotRPC::send(p, Vector(0.0f, 0.0f, 0.0f), down);
            HelperBezierPathAddKnotRPC::send(p, Vector(-side, 0.0f, 0.0f), down);
            // Closing adds the stretch from the left knot back to the top one. Fractions 1.0 and
            // 0.0 thus meet in one point, and a tour can pass from the last leg to the first
            // without a jump.
            HelperBezierPathCloseLoopRPC::send(p);
        });
    if (!path) return;
    for (int32_t g = 0; g < LATTICES; ++g) {
        HelperGrid* lattice = buildLattice(path, g, height);
        if (!lattice) return;
        for (int32_t c = 0; c < COLUMNS; ++c)
            for (int32_t r = 0; r < ROWS; ++r)
                if (!buildKnot(lattice, g, c, r)) return;
    }
}

// The navigator's queue holds one arrival and four legs. The first leg starts at the lattice's own
// stop, so at any moment of the tour the four lattices are on four different legs.
HelperGrid* Wave4CyclicGroups::buildLattice(HelperBezierPath* path, int32_t g, float height) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), layer(LAYER_ENEMIES), [](HelperGrid* l) { EnemyConstructRPC::send(l); },
        [height](HelperGrid* l) {
            HelperGridSetGridSizeRPC::send(l, COLUMNS, ROWS, kCyclicLatticeWidth, kCyclicLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(l, false, false);
            l->setWaveEffect(kCyclicBobRate, 0.0f, kCyclicBobAmplitude, PI, PI, kCyclicUpAndDown, kCyclicUpAndDown,
                             kCyclicUpAndDown, kCyclicUpAndDown);
            // The rebuild follows the size, orientation and wave settings, so that it works from
            // their final values.
            HelperGridRebuildRPC::send(l);
            Navigator* navigator = l->navigator.get();
            // The four lattices share this parking point, half a field above the top edge: with a
            // height of 800, y is 800 and the edge is at 400. Their arrivals are what first
            // separates them.
            NavigatorJumpToRPC::send(navigator, Vector(0.0f, height, 0.0f), 0.0f, nullptr);
            NavigatorSetLoopModeRPC::send(navigator, kCyclicLoopAfterArrival);
        });
    if (!lattice) return nullptr;
    Navigator* navigator = lattice->navigator.get();
    // The arrival's blend and duration are both 6 s, so the lattice is fully on stop g when the
    // first leg takes over from the same point.
    NavPathPosition* arrival = createInOrder<NavPathPosition>(
        new NavPathPosition(), nullptr,
        [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, path, STOPS[g]); },
        [](NavPathPosition* c) {
            NavSetInfluenceRPC::send(c, kCyclicArrivalBlend, kCyclicStepRate);
            NavSetDurationRPC::send(c, kCyclicStepTime);
        });
    if (!arrival) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, arrival);
    // Stop g to g + 1, on round to g again.
    for (int32_t j = 0; j < LATTICES; ++j) {
        // For g = 2 the legs are 0.5 to 0.695, 0.695 to 1.0, 0.0 to 0.29 and 0.29 to 0.5. Because
        // i stays within 0 to 3, i + 1 reaches at most the fifth stop, and its value of 1.0 rather
        // than 0.0 keeps leg 3 running forward.
        const int32_t i = (g + j) % LATTICES;
        NavFollowPath* leg = createInOrder(new NavFollowPath(), nullptr, [&](NavFollowPath* c) {
            NavFollowPathConstructRPC::send(c, path, STOPS[i], STOPS[i + 1], kCyclicLegEasing, kCyclicStepRate, true);
        });
        if (!leg) return nullptr;
        NavigatorAppendCommandRPC::send(navigator, leg);
    }
    return lattice;
}

// The occupant is a child of the enemy layer, not of the lattice. What ties it to the knot is the
// glue command in its own navigator, so the lattice's motion reaches it through that command.
bool Wave4CyclicGroups::buildKnot(HelperGrid* lattice, int32_t g, int32_t c, int32_t r) {
    const bool bSpecial = isSpecialKnot(c, r);
    Enemy* occupant = isLaterForm() ? makeLaterFormOccupant(c, r, bSpecial) : makeFirstFormOccupant(g, r, bSpecial);
    if (!occupant) return false;
    layer(LAYER_ENEMIES)->addChild(occupant);
    NavGlueToGrid* hold = createInOrder(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* h) {
        NavGlueToGridConstructRPC::send(h, lattice, c, r, false);
    });
    if (!hold) return false;
    NavigatorAppendCommandRPC::send(occupant->navigator.get(), hold);
    return true;
}

Enemy* Wave4CyclicGroups::makeFirstFormOccupant(int32_t g, int32_t r, bool bSpecial) {
    const int32_t frame = kCyclicFirstFrame + kCyclicFrameStep * g;
    // Rows 0 to 3 get 0.6, about 0.73, about 0.87 and 1.0. The divisor is ROWS - 1 and has to
    // follow a change in the number of rows.
    const auto brightness = static_cast<float>(kCyclicDarkest + kCyclicBrightening * r / 3.0);
    Razizor* chicken = createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
        [&](Razizor* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
            RazizorSetBrightnessRPC::send(z, brightness);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(z->navigator.get(), kCyclicLean);
        });
    // The null test comes first, so shutInShell is handed a chicken that exists.
    if (!chicken || !bSpecial) return chicken;
    // The shell stands in for the chicken until it is broken.
    return shutInShell(chicken);
}

Enemy* Wave4CyclicGroups::makeLaterFormOccupant(int32_t c, int32_t r, bool bSpecial) {
    if (bSpecial)
        return createInOrder<BarrierSphere>(
            new BarrierSphere(), nullptr,
            [](BarrierSphere* b) {
                // Drawn once registered, before the construct call.
                const float turn = NetRole::getCurrent()->netRandom.getF(TWO_PI);
                BarrierSphereConstructRPC::send(b, nullptr, kCyclicSphereFactor, kCyclicSphereScale, 0.0f, turn);
            },
            [](BarrierSphere* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    // Frames run from 0 at knot (0, 0) to 10 at knot (2, 3) and are equal along a diagonal. The
    // lattice index plays no part, so the four lattices look alike.
    const int32_t frame = 2 * (c + r);
    return createInOrder<RazizorPilot>(
        new RazizorPilot(), nullptr, [](RazizorPilot* z) { RazizorConstructRPC::send(z); },
        [frame](RazizorPilot* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_PILOT, frame);
            RazizorSetFaceSkinRPC::send(z, Razizor::FACE_PILOT_HELMET);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(z->navigator.get(), kCyclicLean);
        });
}
