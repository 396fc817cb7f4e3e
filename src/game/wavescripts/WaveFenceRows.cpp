/*
 * Builds rows of fenced chickens that ride one tall lattice down through the field. The lattice
 * starts above the entry line and drifts at a fixed speed, while a delay queue releases one row in
 * the time the lattice moves one row spacing, so each row comes out as its knots reach the line.
 * The members of a row are glued to their knots for the time needed to cross from the entry line
 * to the exit line and are then killed. Drift speed, row spacing and lattice height therefore
 * depend on each other and have to be changed together.
 */
#include "game/wavescripts/WaveFenceRows.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FenceRPCs.h"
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
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFenceRows, CLASSID_WAVEFENCEROWS)
OQA_WAVE_CREATE_RECORD(WaveFenceRows, 0xe7924009);

namespace {

// Entry and exit lines 1.15 half-heights plus 100 out from the middle.
constexpr double kFenceReachFactor = 1.15;
// The margin is as large as the lattice's swing, so a knot swung 100 units towards the field at
// either line is still 1.15 half-heights out, beyond the edge.
constexpr double kFenceReachMargin = 100.0;
// The lattice: 1.2 field widths across, rows 200 apart, starting 600 above
// the entry line so that its bottom row lies on it.
constexpr double kFenceLatticeWidth = 1.2;
// Seven rows leave six gaps, and 6 x 200 gives 1200. A change to ROWS or to the row spacing has to
// be carried over here, and the half below must stay half of this.
constexpr float kFenceLatticeHeight = 1200.0f;
constexpr float kFenceLatticeHalf = 600.0f;
// Its swell: an eighth of a turn per second, 100 units, half a turn from
// knot to knot both ways, all corners alike.
constexpr double kFenceWaveRate = static_cast<double>(QUARTER_PI);
constexpr float kFenceWaveAmplitude = 100.0f;
// The drift down, in units per second; a row spacing takes 200/35 s.
constexpr float kFenceDriftSpeed = 35.0f;
constexpr float kFenceRowSpacing = 200.0f;
// Chickens look around; body frame 32 - 4 r.
constexpr int32_t kFenceFrameTop = 32;
constexpr int32_t kFenceFrameStep = 4;
// The barrier 40 left of its chicken, bent an eighth turn, turned half a turn.
constexpr float kFenceBarrierLeft = -40.0f;
// Fences: 32 in from each end, 4 s on, 2 s off, fence c on after c s.
constexpr float kFenceInset = 32.0f;
constexpr double kFenceOnTime = 4.0;
constexpr double kFenceOffTime = 2.0;

}  // namespace

WaveFenceRows::WaveFenceRows() : WaveScript(TEXT_WAVEFENCEROWS, 0, true) {}

// For a half height of 400 the lines lie at 560 and -560. The lattice is built while reach.glue is
// still 0, which does no harm because buildLattice reads only top and bottom.
void WaveFenceRows::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    Reach reach;
    reach.top = static_cast<float>(kFenceReachFactor * halfHeight + kFenceReachMargin);
    reach.bottom = static_cast<float>(-kFenceReachMargin - kFenceReachFactor * halfHeight);
    // For a half width of 500 the lattice is 1200 wide, so its outer columns, which carry the
    // posts, stand 100 units beyond the sides and the fences reach across the whole field.
    const float width = static_cast<float>(2.0 * (kFenceLatticeWidth * halfWidth));
    HelperGrid* lattice = buildLattice(enemies, width, reach);
    if (!lattice) return;
    // About 5.71 s, the time the lattice takes to sink by one row. Any other interval would
    // release rows before or after their knots reach the entry line.
    const double separation = static_cast<double>(kFenceRowSpacing / kFenceDriftSpeed);
    GroupDelay* queue = createInOrder(new GroupDelay(), enemies, [separation](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, separation, separation, 1, false);
    });
    if (!queue) return;
    // Has to be set before the first row is built, since buildRow copies it into each member's
    // hold. Lines at 560 and -560 give 1120 / 35 = 32 s.
    reach.glue = static_cast<double>((reach.top - reach.bottom) / kFenceDriftSpeed);
    // The bottom row already lies on the entry line and has no delay, so it must be first in the
    // queue. Row 0 comes out sixth after it, at about 34.3 s, when the lattice has sunk 1200
    // units.
    for (int32_t row = ROWS - 1; row >= 0; --row)
        if (!buildRow(queue, lattice, row, reach)) return;
}

HelperGrid* WaveFenceRows::buildLattice(OqaBase* enemies, float width, const Reach& reach) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [width](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, width, kFenceLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            const MeshSkin::Pair even{1.0f, 1.0f};
            g->setWaveEffect(kFenceWaveRate, PI, kFenceWaveAmplitude, PI, PI, even, even, even, even);
            // Sent last so that the knots are rebuilt with the size, orientation and swell set
            // above.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    Navigator* navigator = lattice->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, reach.top + kFenceLatticeHalf, 0.0f), 0.0f, nullptr);
    // The drift ends with the top row on the exit line. With lines at 560 and -560 the path is
    // 2320 units, or about 66.3 s, which is row 0's release at 34.3 s plus its 32 s on the knot.
    const Vector end(0.0f, reach.bottom - kFenceLatticeHalf, 0.0f);
    NavGotoPoint* drift = createInOrder<NavGotoPoint>(new NavGotoPoint(), nullptr, [&end](NavGotoPoint* d) {
        NavGotoPointConstructRPC::send(d, kFenceDriftSpeed, false, end);
    });
    if (!drift) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drift);
    return lattice;
}

// Members are created first and fences second, because a fence needs both of its neighbours. The
// group enters the queue while still empty and is filled afterwards.
bool WaveFenceRows::buildRow(GroupDelay* queue, HelperGrid* lattice, int32_t row, const Reach& reach) {
    EnemyGroup* group = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!group) return false;
    GroupDelayAddMemberRPC::send(queue, group);
    Enemy* members[COLUMNS] = {};
    for (int32_t column = 0; column < COLUMNS; ++column) {
        Enemy* member = nullptr;
        // The end columns hold bare posts that serve as anchors for the outer fences.
        if (column == 0 || column == COLUMNS - 1)
            member = createInOrder(new DummyEnemy(), nullptr, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
        else
            member = makeHolder(row);
        if (!member) return false;
        members[column] = member;
        EnemyGroupAddMemberRPC::send(group, member);
        NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* h) { NavGlueToGridConstructRPC::send(h, lattice, column, row, false); },
            [&reach](NavGlueToGrid* h) { NavSetDurationRPC::send(h, reach.glue); });
        if (!glue) return false;
        NavigatorAppendCommandRPC::send(member->navigator.get(), glue);
        // The kill is queued behind the timed hold, so it takes effect when the hold runs out.
        // Without the duration on the hold, the member would never get to it.
        if (!appendKill(member->navigator.get())) return false;
    }
    // Stopping one short keeps c + 1 inside the array and gives five fences for six members. With
    // c seconds of delay, fence 4 first comes on at 4 s, just as fence 0 goes off for the first
    // time.
    for (int32_t c = 0; c + 1 < COLUMNS; ++c) {
        Fence* fence = createInOrder(new Fence(), nullptr, [&](Fence* f) {
            f->construct(members[c], members[c + 1], kFenceInset, kFenceOnTime, kFenceOffTime, c, 1.0f);
        });
        if (!fence) return false;
        EnemyGroupAddMemberRPC::send(group, fence);
    }
    return true;
}

// The holder is a group with a navigator of its own. Chicken and barrier are placed relative to
// it, so buildRow needs to glue only the holder to a knot and both ride along.
EnemyGroup* WaveFenceRows::makeHolder(int32_t row) {
    EnemyGroup* holder = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!holder) return nullptr;
    // Row 0 gets frame 32 and row 6, the first to enter, gets frame 8.
    const int32_t frame = kFenceFrameTop - kFenceFrameStep * row;
    Razizor* chicken = createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AROUND);
        });
    if (!chicken) return nullptr;
    // Passing the holder as the last argument makes the position relative to it; the lattice's own
    // jump passes null there and is placed in the field.
    NavigatorJumpToRPC::send(chicken->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, holder);
    EnemyGroupAddMemberRPC::send(holder, chicken);
    // No group is passed here, so unlike a cage wall this barrier is not tied to the life of any
    // animals.
    Barrier5A3* barrier = createInOrder(new Barrier5A3(), nullptr, [](Barrier5A3* b) {
        Barrier5A3ConstructRPC::send(b, nullptr, 1.0f, 1.0f, EIGHTH_PI, -PI);
    });
    if (!barrier) return nullptr;
    NavigatorJumpToRPC::send(barrier->navigator.get(), Vector(kFenceBarrierLeft, 0.0f, 0.0f), 0.0f, holder);
    EnemyGroupAddMemberRPC::send(holder, barrier);
    return holder;
}
