/*
 * Sends lattices round one closed oval, half a lap apart, with enemies glued to their knots, so
 * the formations trade sides after each rest. local_showIntro sets the backdrop and marks the
 * ring. local_createWave makes the path, the nested groups, the lattices and last the enemies,
 * since later objects refer to earlier ones. buildLattice gives a lattice its shape and repeating
 * route, buildKnot brings one enemy from the side onto its knot, and createEnemy picks the kind by
 * form and place. A refused object ends the build at that point.
 */
#include "game/wavescripts/Wave2GridSpin.h"

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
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
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave2GridSpin, CLASSID_WAVE2GRIDSPIN)
OQA_WAVE_INTRO_RECORD(Wave2GridSpin, 0x7971ca16);
OQA_WAVE_CREATE_RECORD(Wave2GridSpin, 0xeabda2ef);

namespace {

// The later form: a quarter larger and scrolling the other way.
constexpr float kSpinLaterZoom = 1.25f;
constexpr float kSpinLaterScroll = PI;
// The safe ring: round the centre, 0.35 of the screen height (not zoomed).
constexpr double kSpinRingShare = 0.35;
// The oval's knots at 0.666 W either side, arms 400 up (left) and down (right).
constexpr double kSpinOvalX = 0.666;
constexpr float kSpinOvalArm = 400.0f;
// Knots 50 apart; pinched to half in the middle column; rippling outwards,
// 10 units at most, a wave 100 long, a turn per 2 s, the lattices in
// opposite phase.
constexpr float kSpinKnotSpacing = 50.0f;
constexpr float kSpinPinchEdge = 1.0f;
constexpr float kSpinPinch = -0.5f;
constexpr double kSpinRippleRate = PI;
constexpr float kSpinRippleAmplitude = 10.0f;
constexpr float kSpinRippleLength = 100.0f;
constexpr float kSpinRippleNoDecay = -1.0f;
// Loop mode: the first hold is dropped once; the rest repeats.
constexpr int32_t kSpinLoopAfterHold = 2;
// A 3-s hold, half laps in 4 s along (1 - cos(pi u)) / 2, 3-s rests.
constexpr double kSpinHold = 3.0;
constexpr int32_t kSpinLapEasing = 6;
constexpr float kSpinLapRate = 0.25f;
constexpr float kSpinHalfLap = 0.5f;
// Enemies start 1.1 W out to the side, columns spread over 1.15 H either
// way, heading up; then blend onto the knot along 1 - (1 - u)^2 in 2 s.
constexpr double kSpinStartX = 1.1;
constexpr double kSpinStartY = 1.15;
constexpr int32_t kSpinGlueCurve = 3;
constexpr float kSpinGlueRate = 0.5f;
// Barriers: no anchor, full strength and size, bent -pi/16, turned -pi/2.
constexpr float kSpinBarrierFactor = 1.0f;
constexpr float kSpinBarrierScale = 1.0f;
constexpr float kSpinBarrierBend = -PI / 16.0f;
constexpr float kSpinBarrierOffset = -HALF_PI;
// First form: grey chickens (brightness 0.7), frame row + 16 + 24 per set.
constexpr float kSpinGrey = 0.7f;
constexpr int32_t kSpinFirstFrame = 16;
constexpr int32_t kSpinFirstSetStep = 24;
// Later form: frame 16 per set + column + 8 per row.
constexpr int32_t kSpinLaterSetStep = 16;
constexpr int32_t kSpinLaterRowStep = 8;
// Birds lean with their heading; saucers keep the lattice's.
constexpr int32_t kSpinLean = 1;
constexpr int32_t kSpinSaucerOrientation = 2;

Chick* makeSpinChick() {
    return createInOrder<Chick>(
        new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); },
        [](Chick* z) { NavigatorSetOrientationRPC::send(z->navigator.get(), kSpinLean); });
}

Razizor* makeSpinChicken(int32_t frame, bool bGrey) {
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
        [frame, bGrey](Razizor* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
            // Not sent for the later form, whose chickens keep the brightness that construction
            // gave them.
            if (bGrey) RazizorSetBrightnessRPC::send(z, kSpinGrey);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(z->navigator.get(), kSpinLean);
        });
}

}  // namespace

Wave2GridSpin::Wave2GridSpin() : WaveScript(TEXT_WAVE2GRIDSPIN) {}

void Wave2GridSpin::local_showIntro() {
    Wave::local_showIntro();
    // Set after the base intro, so these values stand when the method ends, and before the early
    // return below, so they hold even without a game or a screen.
    scrollAngle = isLaterForm() ? kSpinLaterScroll : 0.0f;
    zoom = isLaterForm() ? kSpinLaterZoom : 1.0f;
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // A logical height of 1000 gives a radius of 350.
    const auto radius = static_cast<float>(kSpinRingShare * graphics->logicalHeight);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, 0.0f, 0.0f), radius, true);
}

void Wave2GridSpin::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    // With a half width of 600 the knots lie at x = -399.6 and x = 399.6.
    const float knotX = static_cast<float>(kSpinOvalX * ((bounds.right - bounds.left) * 0.5f));
    HelperBezierPath* oval = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); },
        [knotX](HelperBezierPath* p) {
            // The left arm points up and the right one down, so the path runs from the left knot
            // over the top to the right knot and back underneath, clockwise. The halves are alike,
            // which puts fraction 0 at the left knot and 0.5 at the right.
            HelperBezierPathAddKnotRPC::send(p, Vector(-knotX, 0.0f, 0.0f), Vector(0.0f, kSpinOvalArm, 0.0f));
            HelperBezierPathAddKnotRPC::send(p, Vector(knotX, 0.0f, 0.0f), Vector(0.0f, -kSpinOvalArm, 0.0f));
            // Two knots alone give just the upper arc; closing the loop adds the lower one, which
            // the way back needs.
            HelperBezierPathCloseLoopRPC::send(p);
        });
    if (!oval) return;
    // Q lets A out at once; A holds the lattices and B; B every enemy.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    EnemyGroup* all = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!all) return;
    GroupFirstNAddMemberRPC::send(queue, all);
    // This group has to exist before the lattices, because buildLattice binds each of them to it.
    EnemyGroup* birds = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!birds) return;
    EnemyGroupAddMemberRPC::send(all, birds);
    HelperGrid* lattices[LATTICES] = {};
    for (int32_t k = 0; k < LATTICES; ++k) {
        lattices[k] = buildLattice(oval, all, birds, k);
        if (!lattices[k]) return;
    }
    // An enemy's glue command names its lattice, so the lattices come first. Enemies are then made
    // lattice by lattice and column by column, row 0 first and the barrier row last.
    for (int32_t k = 0; k < LATTICES; ++k)
        for (int32_t column = 0; column < columns(); ++column)
            for (int32_t row = 0; row < rows(); ++row)
                if (!buildKnot(lattices[k], birds, k, column, row)) return;
}

HelperGrid* Wave2GridSpin::buildLattice(HelperBezierPath* oval, EnemyGroup* all, EnemyGroup* birds, int32_t k) const {
    const int32_t n = columns();
    const int32_t m = rows();
    const float phase = static_cast<float>(k) * PI;
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [n, m, phase](HelperGrid* g) {
            // The size is the spacing times the knot count, so 6 columns make a grid 300 wide.
            HelperGridSetGridSizeRPC::send(g, n, m, kSpinKnotSpacing * static_cast<float>(n),
                                           kSpinKnotSpacing * static_cast<float>(m));
            HelperGridSetKnotOrientationRPC::send(g, false, false);
            // The pinch is added to the edge factor: 1.0 at both edges, 1.0 - 0.5 = 0.5 in the
            // middle.
            HelperGridSetSineProfileRPC::send(g, kSpinPinchEdge, kSpinPinchEdge, kSpinPinch);
            g->setRadialWaveEffect(true, kSpinRippleRate, Vector(0.0f, 0.0f, 0.0f), phase, kSpinRippleAmplitude,
                                   kSpinRippleLength, kSpinRippleNoDecay);
            // The rebuild goes last, after size, orientation, profile and ripple, so that it works
            // from the final settings.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    EnemyGroupAddMemberRPC::send(all, lattice);
    HelperGridBindToGroupRPC::send(lattice, birds);
    Navigator* navigator = lattice->navigator.get();
    // The loop depends on the order of the commands below: the hold must be appended first, as it
    // is the one dropped. What repeats is travel, rest, travel, rest, 4 + 3 + 4 + 3 = 14 s for a
    // lap.
    NavigatorSetLoopModeRPC::send(navigator, kSpinLoopAfterHold);
    // Held at fraction f, then half a lap, a rest, the next half lap, a rest.
    const float f = static_cast<float>(k) * kSpinHalfLap;
    NavPathPosition* hold = createInOrder<NavPathPosition>(
        new NavPathPosition(), nullptr,
        [oval, f](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, oval, f); },
        [](NavPathPosition* c) { NavSetDurationRPC::send(c, kSpinHold); });
    if (!hold) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, hold);
    for (int32_t lap = 0; lap < 2; ++lap) {
        // Lattice 0 goes from 0 to 0.5 and from 0.5 to 1; lattice 1 goes from 0.5 to 1 and from 1
        // to 1.5, which runs past the end of the path and relies on the oval being closed. The two
        // legs add up to one lap, so the repeat begins where the last leg ended.
        const float from = f + static_cast<float>(lap) * kSpinHalfLap;
        NavFollowPath* travel = createInOrder(new NavFollowPath(), nullptr, [&](NavFollowPath* c) {
            // After 1 of the 4 s the lattice has done (1 - cos(pi / 4)) / 2, about 0.15 of the
            // half lap, and after 2 s half of it: a soft start and a soft stop.
            NavFollowPathConstructRPC::send(c, oval, from, from + kSpinHalfLap, kSpinLapEasing, kSpinLapRate, true);
        });
        if (!travel) return nullptr;
        NavigatorAppendCommandRPC::send(navigator, travel);
        // Rests and travels are equally long for both lattices, which keeps them half a lap apart;
        // changing the times for one would let it drift towards the other.
        NavDelay* rest =
            createInOrder(new NavDelay(), nullptr, [](NavDelay* c) { NavDelayConstructRPC::send(c, kSpinHold); });
        if (!rest) return nullptr;
        NavigatorAppendCommandRPC::send(navigator, rest);
    }
    return lattice;
}

bool Wave2GridSpin::buildKnot(HelperGrid* lattice, EnemyGroup* birds, int32_t k, int32_t column, int32_t row) const {
    // The set index passed is 0, so the frame steps per set add nothing here.
    Enemy* enemy = createEnemy(0, column, row, rows());
    if (!enemy) return false;
    // Barriers join this group as well, along with the chicks, chickens and saucers.
    EnemyGroupAddMemberRPC::send(birds, enemy);
    // L[0]'s from the left, column 0 low; L[1]'s from the right, column 0 high.
    const Bounds bounds = playfieldBounds();
    const double halfWidth = (bounds.right - bounds.left) * 0.5f;
    const double halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // s is -1 for lattice 0 and 1 for lattice 1. The formula fits just two lattices: index 2 would
    // give 3 and a start 3.3 half widths out.
    const double s = 2 * k - 1;
    // columns() must be at least 2, since a single column would divide 0 by 0. With 5 columns t
    // runs 0, 0.25, 0.5, 0.75, 1.
    const double t = static_cast<double>(column) / (columns() - 1);
    // With a half height of 400, lattice 0 spreads its starts from y = -460 at column 0 to y = 460
    // at the last column, and lattice 1 the other way round. The row does not enter, so the
    // enemies of a column start at one point and part on the way to their knots.
    const Vector start(static_cast<float>(kSpinStartX * halfWidth * s),
                       static_cast<float>(kSpinStartY * halfHeight * s * (1.0 - 2.0 * t)), 0.0f);
    // The jump has to come before the glue, because the blend leads from where the enemy stands to
    // its knot.
    NavigatorJumpToRPC::send(enemy->navigator.get(), start, HALF_PI, nullptr);
    // After 1 of the 2 s the blend has reached 1 - 0.5 * 0.5 = 0.75. It is shorter than the
    // lattice's 3-s hold, so an enemy that starts together with its lattice is on its knot before
    // the first travel.
    NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr,
        [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, lattice, column, row, false); },
        [](NavGlueToGrid* g) { NavSetInfluenceRPC::send(g, kSpinGlueCurve, kSpinGlueRate); });
    if (!glue) return false;
    NavigatorAppendCommandRPC::send(enemy->navigator.get(), glue);
    return true;
}

Enemy* Wave2GridSpin::createEnemy(int32_t setIndex, int32_t column, int32_t row, int32_t rowCount) const {
    if (!isLaterForm()) {
        // Tested first, so the last row is barriers in every column and the pattern below covers
        // just the rows before it.
        if (row == rowCount - 1)
            return createInOrder<Barrier5A1>(
                new Barrier5A1(), nullptr,
                [](Barrier5A1* b) {
                    Barrier5A1ConstructRPC::send(b, nullptr, kSpinBarrierFactor, kSpinBarrierScale, kSpinBarrierBend,
                                                 kSpinBarrierOffset);
                },
                [](Barrier5A1* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        // A checkerboard: odd sums give chickens, even ones chicks. Column 0 in row 1 of set 0
        // gets a chicken with frame 1 + 16 = 17; the column is not part of the frame, so the
        // chickens of a row look alike.
        if ((column + row) % 2 == 1) return makeSpinChicken(row + kSpinFirstFrame + kSpinFirstSetStep * setIndex, true);
        return makeSpinChick();
    }
    // The order of these tests settles short grids: with 2 rows, row 0 is also rowCount - 2 and
    // gets chicks, not saucers. Chickens appear from 4 rows up.
    if (row == rowCount - 1)
        return createInOrder<Barrier5A3>(
            new Barrier5A3(), nullptr,
            [](Barrier5A3* b) {
                Barrier5A3ConstructRPC::send(b, nullptr, kSpinBarrierFactor, kSpinBarrierScale, kSpinBarrierBend,
                                             kSpinBarrierOffset);
            },
            [](Barrier5A3* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    if (row == rowCount - 2) return makeSpinChick();
    if (row == 0)
        return createInOrder<UfoSaucerChick>(
            new UfoSaucerChick(), nullptr, [](UfoSaucerChick* z) { UfoSaucerChickConstructRPC::send(z); },
            [](UfoSaucerChick* z) { NavigatorSetOrientationRPC::send(z->navigator.get(), kSpinSaucerOrientation); });
    // In set 0, column 3 of row 1 gives frame 3 + 8 = 11. Frames stay distinct up to 8 columns;
    // column 8 of row 1 would give 16, the same as column 0 of row 2.
    return makeSpinChicken(kSpinLaterSetStep * setIndex + column + kSpinLaterRowStep * row, false);
}
