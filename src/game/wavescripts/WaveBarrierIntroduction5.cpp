/*
 * Builds a wave of two barrier rows riding looping paths and a grid of chickens swaying above
 * them. The playfield is measured once and its size handed to the builders, so they share one set
 * of measurements. Each barrier and bird is created, added to a GroupDelay that times its release,
 * and given two navigator commands: a curve into the field, then a hold on a path or grid knot.
 * The path or grid must therefore exist before its riders. A refused creation stops the rest of
 * the build.
 */
#include "game/wavescripts/WaveBarrierIntroduction5.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveBarrierIntroduction5, CLASSID_WAVEBARRIERINTRODUCTION5)
OQA_WAVE_CREATE_RECORD(WaveBarrierIntroduction5, 0x8f95a35b);

namespace {

// Conveyors: cubic, one lap in 32 s, ends 0.55 widths out and 50 above the
// row's line; row 1 runs 0.15 half-heights lower.
constexpr float kIntro5ConveyorLapRate = 0.03125f;
// Both ends lie 0.05 widths beyond the side edges: a field 800 wide has edges at -400 and 400 and
// path ends at -440 and 440.
constexpr double kIntro5ConveyorEnd = 0.55;
constexpr float kIntro5ConveyorRise = 50.0f;
constexpr double kIntro5ConveyorRowDrop = -0.15;
constexpr float kIntro5ConveyorArmX = 200.0f;
constexpr float kIntro5ConveyorArmY = 100.0f;
// Releases 0.1 s apart: barriers at once, chickens from 2.4 s on.
constexpr double kIntro5ReleaseSeparation = 0.1;
constexpr double kIntro5ChickenFirstRelease = 2.4;
// Straight, full-size barriers of the planet's strength.
constexpr float kIntro5BarrierFactor = 1.0f;
constexpr float kIntro5BarrierScale = 1.0f;
// Approaches start 0.575 heights up, their arms pointing down.
constexpr double kIntro5ApproachTop = 0.575;
constexpr float kIntro5ApproachArm = -100.0f;
// Barriers: a 3-s curve cut off after 2 s, then a 1-s t-squared blend
// onto the conveyor, 1/8 of the lap apart.
constexpr float kIntro5BarrierApproachRate = 1.0f / 3.0f;
// Two seconds at a third of the curve per second covers two thirds of it, so the barrier is still
// under way when the conveyor command takes over. Keep this below 3 s, the curve's full time.
constexpr double kIntro5BarrierApproachTime = 2.0;
constexpr int32_t kIntro5BlendSquared = 2;
constexpr float kIntro5ConveyorBlendRate = 1.0f;
// Tied to BARRIERS: eight steps of 0.125 fill exactly one lap, the last barrier standing at 0.875.
// With a 32 s lap, neighbours ride 4 s apart.
constexpr float kIntro5ConveyorSpacing = 0.125f;
// The lattice: 4 x 4 knots, 250 x 150, swaying 25 sideways every 4 s.
constexpr float kIntro5LatticeWidth = 250.0f;
constexpr float kIntro5LatticeHeight = 150.0f;
constexpr double kIntro5LatticeSwayRate = HALF_PI;
constexpr float kIntro5LatticeSwayAmplitude = 25.0f;
constexpr MeshSkin::Pair kIntro5LatticeSideways{1.0f, 0.0f};
// Chickens: a 2-s curve cut off after 1.5 s, then a 0.5-s blend onto the knot.
constexpr float kIntro5ChickenApproachRate = 0.5f;
constexpr double kIntro5ChickenApproachTime = 1.5;
constexpr float kIntro5ChickenArrivalArm = 100.0f;
constexpr float kIntro5ChickenGlueRate = 2.0f;
constexpr int32_t kIntro5ChickenFirstFrame = 32;
// Chicken rows 0 and 1 start 0.9 half-widths out, rows 2 and 3 half way.
constexpr double kIntro5ChickenStartX[2] = {0.9, 0.5};

// Each row gets its own group, so rows with the same first release start together and only members
// within a row are staggered. A chicken row's birds leave at 2.4, 2.5, 2.6 and 2.7 s.
GroupDelay* makeIntro5Group(double firstRelease) {
    return createInOrder(new GroupDelay(), WaveScript::layer(LAYER_ENEMIES), [firstRelease](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, firstRelease, kIntro5ReleaseSeparation, kIntro5ReleaseSeparation, 1, false);
    });
}

// The curve is returned unattached, or null when refused; the caller must append it to a
// navigator. The rate sets the speed along the curve, while the duration ends the command whether
// or not the curve is finished.
NavGotoBezier* makeIntro5Approach(float rate, double duration, const Vector& from, const Vector& fromArm,
                                  const Vector& to, const Vector& toArm) {
    return createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [rate](NavGotoBezier* c) { NavMoveConstructRPC::send(c, rate, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, from, fromArm);
            NavGotoBezierAddKnotRPC::send(c, to, toArm);
            NavSetDurationRPC::send(c, duration);
        });
}

}  // namespace

WaveBarrierIntroduction5::WaveBarrierIntroduction5() : WaveScript(TEXT_WAVEBARRIERINTRODUCTION5) {}

void WaveBarrierIntroduction5::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    const Field field{bounds.right - bounds.left, bounds.top - bounds.bottom, helpers};
    for (int32_t k = 0; k < BARRIER_ROWS; ++k)
        if (!buildBarrierRow(k, field)) return;
    HelperGrid* lattice = buildLattice(field);
    if (!lattice) return;
    for (int32_t r = 0; r < LATTICE_SIZE; ++r)
        if (!buildChickenRow(lattice, r, field)) return;
}

bool WaveBarrierIntroduction5::buildBarrierRow(int32_t k, const Field& field) {
    // Mirrors the row: -1 for row 0, 1 for row 1. The path starts at -s * end, so row 0 runs from
    // right to left and row 1 from left to right.
    const float s = static_cast<float>(2 * k - 1);
    // buildBarrier repeats this formula for its landing height, so change both together. With a
    // height of 600, row 0 gets 0 and row 1 gets -45.
    const float y = static_cast<float>(kIntro5ConveyorRowDrop * k * (field.height * 0.5f));
    const float end = static_cast<float>(kIntro5ConveyorEnd * field.width);
    // Row 0 faces up along its path, row 1 down.
    const float headingOffset = static_cast<float>(1 - 2 * k) * HALF_PI;
    HelperBezierPath* path = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), field.helpers,
        [headingOffset](HelperBezierPath* p) {
            HelperBezierPathConstructRPC::send(p, 0, kIntro5ConveyorLapRate, headingOffset);
        },
        [&](HelperBezierPath* p) {
            HelperBezierPathSetLoopingRPC::send(p, true);
            HelperBezierPathAddKnotRPC::send(p, Vector(-s * end, y + kIntro5ConveyorRise, 0.0f),
                                             Vector(s * kIntro5ConveyorArmX, -kIntro5ConveyorArmY, 0.0f));
            HelperBezierPathAddKnotRPC::send(p, Vector(s * end, y + kIntro5ConveyorRise, 0.0f),
                                             Vector(s * kIntro5ConveyorArmX, kIntro5ConveyorArmY, 0.0f));
        });
    if (!path) return false;
    GroupDelay* rowGroup = makeIntro5Group(0.0);
    if (!rowGroup) return false;
    for (int32_t i = 0; i < BARRIERS; ++i)
        if (!buildBarrier(rowGroup, path, k, i, field)) return false;
    return true;
}

bool WaveBarrierIntroduction5::buildBarrier(GroupDelay* rowGroup, HelperBezierPath* path, int32_t k, int32_t i,
                                            const Field& field) {
    Barrier5A1* barrier = createInOrder(new Barrier5A1(), nullptr, [](Barrier5A1* b) {
        Barrier5A1ConstructRPC::send(b, nullptr, kIntro5BarrierFactor, kIntro5BarrierScale, 0.0f, 0.0f);
    });
    if (!barrier) return false;
    GroupDelayAddMemberRPC::send(rowGroup, barrier);
    // Only the barriers get this call; it keeps these endless riders from holding the wave open.
    EnemySetLeaveAtWaveEndRPC::send(barrier);
    const float s = static_cast<float>(2 * k - 1);
    const float y = static_cast<float>(kIntro5ConveyorRowDrop * k * (field.height * 0.5f));
    // Above the left half for row 0, the right half for row 1; down onto
    // the row's line, spread over the field's width.
    const Vector from(-field.width / 4.0f + static_cast<float>(k) * field.width / 2.0f,
                      static_cast<float>(kIntro5ApproachTop * field.height), 0.0f);
    // Landing points follow the row's direction of travel, in the same order as the conveyor
    // places. At width 800, row 1 aims at -400, -300 and so on up to 300; row 0 mirrors this from
    // 400 to -300.
    const Vector to(s * (field.width * static_cast<float>(i) / 8.0f - field.width / 2.0f), y, 0.0f);
    const Vector arm(0.0f, kIntro5ApproachArm, 0.0f);
    Navigator* navigator = barrier->navigator.get();
    NavGotoBezier* approach =
        makeIntro5Approach(kIntro5BarrierApproachRate, kIntro5BarrierApproachTime, from, arm, to, arm);
    if (!approach) return false;
    NavigatorAppendCommandRPC::send(navigator, approach);
    // The place is a fixed share of the lap, and the movement comes from the lap rate set on the
    // path. The spacing on the conveyor therefore does not depend on the staggered releases.
    const float fraction = static_cast<float>(i) * kIntro5ConveyorSpacing;
    NavPathPosition* ride = createInOrder<NavPathPosition>(
        new NavPathPosition(), nullptr,
        [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, path, fraction); },
        [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kIntro5BlendSquared, kIntro5ConveyorBlendRate); });
    if (!ride) return false;
    NavigatorAppendCommandRPC::send(navigator, ride);
    return true;
}

HelperGrid* WaveBarrierIntroduction5::buildLattice(const Field& field) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), layer(LAYER_ENEMIES), [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            // Size, knot orientation and sway are set first, and the rebuild comes last so that it
            // works from the final settings.
            HelperGridSetGridSizeRPC::send(g, LATTICE_SIZE, LATTICE_SIZE, kIntro5LatticeWidth, kIntro5LatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            g->setWaveEffect(kIntro5LatticeSwayRate, 0.0f, kIntro5LatticeSwayAmplitude, PI, PI, kIntro5LatticeSideways,
                             kIntro5LatticeSideways, kIntro5LatticeSideways, kIntro5LatticeSideways);
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    // buildChickenRow adds this same offset to its targets. Move the lattice in one place only and
    // the birds would aim beside their knots, leaving the glue blend to drag them across.
    NavigatorJumpToRPC::send(lattice->navigator.get(), Vector(0.0f, field.height / 4.0f, 0.0f), 0.0f, nullptr);
    return lattice;
}

bool WaveBarrierIntroduction5::buildChickenRow(HelperGrid* lattice, int32_t r, const Field& field) {
    GroupDelay* rowGroup = makeIntro5Group(kIntro5ChickenFirstRelease);
    if (!rowGroup) return false;
    // Even rows come from the left and fill from the right, odd rows the
    // other way; the upper two rows start further out.
    const float t = static_cast<float>(2 * (r % 2) - 1);
    // Integer division picks the entry: rows 0 and 1 use 0.9, rows 2 and 3 use 0.5, which at width
    // 800 is 360 and 200 from the centre. A LATTICE_SIZE above 4 needs more entries.
    const float x = static_cast<float>(kIntro5ChickenStartX[r / 2] * (field.width / 2.0f));
    const Vector from(t * x, static_cast<float>(kIntro5ApproachTop * field.height), 0.0f);
    const int32_t frame = kIntro5ChickenFirstFrame + 2 * r;
    for (int32_t c = 0; c < LATTICE_SIZE; ++c) {
        // The far column is filled first, so later birds need not fly past those already in place:
        // row 0 comes from the left and takes columns 3, 2, 1, 0, while row 1 takes 0, 1, 2, 3.
        const int32_t column = r % 2 == 0 ? LATTICE_SIZE - 1 - c : c;
        // The knot where the lattice stands at the build.
        const Vector target =
            lattice->getKnotPosition(column, r, nullptr, true) + Vector(0.0f, field.height / 4.0f, 0.0f);
        Razizor* bird = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
            [frame](Razizor* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            });
        if (!bird) return false;
        GroupDelayAddMemberRPC::send(rowGroup, bird);
        Navigator* navigator = bird->navigator.get();
        // The arrival arm points away from the side of entry: a bird from the left (t = -1) gets
        // an arm of 100 to the right and sweeps in level along its row.
        NavGotoBezier* approach = makeIntro5Approach(kIntro5ChickenApproachRate, kIntro5ChickenApproachTime, from,
                                                     Vector(0.0f, kIntro5ApproachArm, 0.0f), target,
                                                     Vector(-t * kIntro5ChickenArrivalArm, 0.0f, 0.0f));
        if (!approach) return false;
        NavigatorAppendCommandRPC::send(navigator, approach);
        // The approach aims at a fixed point, but the lattice sways, so this second command ties
        // the bird to the moving knot. A bird released at 2.4 s starts the blend at 3.9 s and is
        // on its knot at 4.4 s.
        NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, lattice, column, r, false); },
            [](NavGlueToGrid* g) { NavSetInfluenceRPC::send(g, kIntro5BlendSquared, kIntro5ChickenGlueRate); });
        if (!hold) return false;
        NavigatorAppendCommandRPC::send(navigator, hold);
    }
    return true;
}
