/*
 * Builds one shared lattice and then, for each quadrant, a queue that lets out one squad at a
 * time. Every squad is a rectangular block of lattice knots growing from the centre lines, and
 * each member gets two commands: a curve in from the quadrant's corner, then a glue that ties it
 * to its knot. The lattice has to be built first, since squads read knot positions from it and the
 * glue commands refer to it. All squads are created up front; the queues decide when they appear.
 */
#include "game/wavescripts/WaveQuadrantReinforcements.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveQuadrantReinforcements, CLASSID_WAVEQUADRANTREINFORCEMENTS)
OQA_WAVE_CREATE_RECORD(WaveQuadrantReinforcements, 0x733a1f21);

namespace {

// The lattice: 600 x 250, headings along the columns, rippling away from a
// point 125 below its bottom row, a radian per 100 units, 50 units deep, an
// eighth of a turn a second, never fading; its centre 0.35 of the half-height up.
constexpr float kQuadrantWidth = 600.0f;
constexpr float kQuadrantHeight = 250.0f;
constexpr double kQuadrantRippleRate = static_cast<double>(QUARTER_PI);
// The lattice is 250 high and centred on its origin, so its bottom row is at -125 and this point
// lies another 125 below it.
constexpr float kQuadrantRippleCentreY = -250.0f;
constexpr float kQuadrantRippleAmplitude = 50.0f;
constexpr float kQuadrantRippleLength = 100.0f;
constexpr float kQuadrantRippleNoFade = -1.0f;
constexpr double kQuadrantHeightUp = 0.35;
// A squad's members 0.1 s apart, all in one batch at once.
constexpr double kQuadrantMemberStep = 0.1;
// The entry: from 1.1 hw out and 1.15 hh up or down, pulled 400 towards the
// middle, arriving from 100 on the centre side; half the curve in its 1 s,
// then onto the live knot along t^2 over 1 s.
constexpr double kQuadrantEntryX = 1.1;
constexpr double kQuadrantEntryY = 1.15;
constexpr float kQuadrantEntryPull = 400.0f;
constexpr float kQuadrantArrivalArm = 100.0f;
constexpr float kQuadrantEntryRate = 0.5f;
constexpr double kQuadrantEntryTime = 1.0;
constexpr int32_t kQuadrantGlueCurve = 2;
constexpr float kQuadrantGlueRate = 1.0f;
// Blocks grow to at most 6 columns and 3 rows.
constexpr int32_t kQuadrantMaxColumns = 6;
// These limits are half of COLUMNS and half of ROWS, so the largest block fills its quadrant
// exactly. Larger values would give knot indices outside the lattice.
constexpr int32_t kQuadrantMaxRows = 3;
// Body frames counted back from the end of the skin.
constexpr int32_t kQuadrantMetalFrame = -12;
constexpr int32_t kQuadrantPilotFrame = -8;
constexpr int32_t kQuadrantChickenFrame = -4;

}  // namespace

WaveQuadrantReinforcements::WaveQuadrantReinforcements() : WaveScript(TEXT_WAVEQUADRANTREINFORCEMENTS) {}

void WaveQuadrantReinforcements::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    HelperGrid* lattice = buildLattice(enemies, (bounds.top - bounds.bottom) * 0.5f);
    if (!lattice) return;
    for (int32_t q = 0; q < QUADRANTS; ++q)
        if (!buildQuadrant(enemies, lattice, q)) return;
}

HelperGrid* WaveQuadrantReinforcements::buildLattice(OqaBase* enemies, float halfHeight) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kQuadrantWidth, kQuadrantHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            g->setRadialWaveEffect(false, kQuadrantRippleRate, Vector(0.0f, kQuadrantRippleCentreY, 0.0f), 0.0f,
                                   kQuadrantRippleAmplitude, kQuadrantRippleLength, kQuadrantRippleNoFade);
            // The rebuild follows the size, orientation and ripple settings so that it takes all
            // of them in.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    // For a half height of 300 the lattice centre sits at 105.
    const float y = static_cast<float>(kQuadrantHeightUp * halfHeight);
    NavigatorJumpToRPC::send(lattice->navigator.get(), Vector(0.0f, y, 0.0f), 0.0f, nullptr);
    return lattice;
}

// Each queue holds one squad on the field, and the four queues are independent, so a quadrant
// cleared quickly moves on without waiting for the others.
bool WaveQuadrantReinforcements::buildQuadrant(OqaBase* enemies, HelperGrid* lattice, int32_t q) {
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return false;
    int32_t columns = 1, rows = 1;
    for (int32_t k = 0; k < SQUADS; ++k) {
        if (!buildSquad(queue, lattice, q, k, columns, rows)) return false;
        // Growth alternates between columns and rows. The blocks for k = 0 to 5 are 1x1, 2x1, 2x2,
        // 4x2, 4x3 and 6x3, that is 1, 2, 4, 8, 12 and 18 enemies, 45 per quadrant. The last
        // doubling gives 8 and is cut to 6.
        if (k % 2 == 0) {
            columns *= 2;
            if (columns > kQuadrantMaxColumns) columns = kQuadrantMaxColumns;
        } else if (rows < kQuadrantMaxRows) {
            ++rows;
        }
    }
    return true;
}

// Squad and members are created without a parent and are handed on through the add-member calls.
// Quadrants 0 and 1 are the upper left and right, 2 and 3 the lower left and right. The block size
// is not checked here, so columns and rows must stay within half the lattice.
bool WaveQuadrantReinforcements::buildSquad(GroupFirstN* queue, HelperGrid* lattice, int32_t q, int32_t k,
                                            int32_t columns, int32_t rows) {
    GroupDelay* squad = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kQuadrantMemberStep, kQuadrantMemberStep, 1, false);
    });
    if (!squad) return false;
    GroupFirstNAddMemberRPC::send(queue, squad);
    // Left quadrants grow leftwards from column 5, right ones rightwards
    // from 6; upper ones upwards from row 2, lower ones downwards from 3.
    const int32_t sx = q % 2 == 0 ? -1 : 1;
    const bool bUpper = q < 2;
    const int32_t firstColumn = sx < 0 ? COLUMNS / 2 - 1 : COLUMNS / 2;
    const float sy = bUpper ? 1.0f : -1.0f;
    for (int32_t a = 0; a < rows; ++a) {
        // Members leave in the order they are added, so this sets who comes first. With rows = 3
        // the upper quadrants go 0, 1, 2, from the outer row to the centre, while the lower ones
        // go 3, 4, 5, from the centre outwards.
        const int32_t row = bUpper ? ROWS / 2 - 1 - (rows - 1 - a) : ROWS / 2 + a;
        for (int32_t b = 0; b < columns; ++b) {
            // Columns always run outwards from the centre line: with four of them, 5, 4, 3, 2 on
            // the left and 6, 7, 8, 9 on the right.
            const int32_t column = firstColumn + b * sx;
            // The knot in the lattice's own frame; the glue carries the
            // enemy onto the live knot.
            const Vector knot = lattice->getKnotPosition(column, row, nullptr, true);
            Enemy* member = makeMember(k);
            if (!member) return false;
            GroupDelayAddMemberRPC::send(squad, member);
            // The field read again for every enemy.
            const Bounds bounds = playfieldBounds();
            // For a field of 800 by 600 the entry point is 440 to the side and 345 up or down,
            // just past the corner. All members of a squad share it and are kept apart only by the
            // 0.1 s step, so the last of 18 starts 1.7 s after the first.
            const double hw = (bounds.right - bounds.left) * 0.5;
            const double hh = (bounds.top - bounds.bottom) * 0.5;
            const Vector entry(static_cast<float>(sx * kQuadrantEntryX * hw),
                               static_cast<float>(sy * kQuadrantEntryY * hh), 0.0f);
            const Vector entryControl(0.0f, -sy * kQuadrantEntryPull, 0.0f);
            const Vector arrivalControl(-sx * kQuadrantArrivalArm, 0.0f, 0.0f);
            Navigator* navigator = member->navigator.get();
            NavGotoBezier* approach = createInOrder<NavGotoBezier>(
                new NavGotoBezier(), nullptr,
                [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kQuadrantEntryRate, true); },
                [&](NavGotoBezier* c) {
                    NavGotoBezierAddKnotRPC::send(c, entry, entryControl);
                    NavGotoBezierAddKnotRPC::send(c, knot, arrivalControl);
                    // The duration ends the curve after 1 s, when at rate 0.5 only half of it is
                    // flown. The end knot leaves out the lattice's own height on the field, so it
                    // only steers the approach; the glue does the real arrival.
                    NavSetDurationRPC::send(c, kQuadrantEntryTime);
                });
            if (!approach) return false;
            NavigatorAppendCommandRPC::send(navigator, approach);
            // Appended after the approach, so it takes over from wherever the curve stopped. Its
            // influence grows as t^2, for example a quarter after 0.5 s, which blends the enemy
            // onto the moving knot without a jump.
            NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
                new NavGlueToGrid(), nullptr,
                [&](NavGlueToGrid* h) { NavGlueToGridConstructRPC::send(h, lattice, column, row, false); },
                [](NavGlueToGrid* h) { NavSetInfluenceRPC::send(h, kQuadrantGlueCurve, kQuadrantGlueRate); });
            if (!hold) return false;
            NavigatorAppendCommandRPC::send(navigator, hold);
        }
    }
    return true;
}

// The squad number alone picks the kind, and squads 4 and 5 share the default case. Only squad 0
// draws from the random stream, one turn for its single sphere; a draw added or skipped on just
// one peer would put the peers' streams out of step.
Enemy* WaveQuadrantReinforcements::makeMember(int32_t k) {
    switch (k) {
        case 0:
            return createInOrder<BarrierSphere>(new BarrierSphere(), nullptr, [](BarrierSphere* b) {
                // Drawn just before the construct call, on every peer alike.
                const float turn = NetRole::getCurrent()->netRandom.getF(TWO_PI);
                BarrierSphereConstructRPC::send(b, nullptr, 1.0f, 1.0f, 0.0f, turn);
            });
        case 1:
            return createInOrder<RazizorMetal>(
                new RazizorMetal(), nullptr, [](RazizorMetal* r) { RazizorConstructRPC::send(r); },
                [](RazizorMetal* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_METAL, kQuadrantMetalFrame);
                    RazizorSetFaceSkinRPC::send(r, Razizor::FACE_FOURTH);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        case 2:
            return createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* r) { RazizorConstructRPC::send(r); },
                [](RazizorPilot* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_PILOT, kQuadrantPilotFrame);
                    RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        case 3:
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, kQuadrantChickenFrame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        default:
            return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
}
