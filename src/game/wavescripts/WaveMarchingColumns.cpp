/*
 * Marches columns of enemies in from the left along a straight line, after an intro that marks a
 * danger ring on that side. The path and a queue that limits the columns in play are made first.
 * Each column then joins the queue, jumps to the waiting point beyond the left edge and keeps
 * retaking its place on the path. Members are set at fixed offsets from their column, so they need
 * no march of their own. A column's index decides its size and, together with the member's index,
 * what each member is.
 */
#include "game/wavescripts/WaveMarchingColumns.h"

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveMarchingColumns, CLASSID_WAVEMARCHINGCOLUMNS)
OQA_WAVE_INTRO_RECORD(WaveMarchingColumns, 0xcda844ce);
OQA_WAVE_CREATE_RECORD(WaveMarchingColumns, 0x3cef58a7);

namespace {

// The ring: three quarters of the way from the middle to the left edge of
// the logical screen, as large as its half height.
constexpr double kMarchingRingReach = -0.75;
// The path runs from 0.125 W right of the centre to 0.55 W left of it, where
// the columns wait; its controls are a third of its length, pointing left.
constexpr double kMarchingHead = 0.125;
// Beyond -0.5, the left edge, so waiting columns stand off the field: at a width of 800 this is x
// -440 against an edge at -400.
constexpr double kMarchingTail = -0.55;
// Five places a sixth of the path apart, each taken over 1 s on curve 6
// and taken anew every second, after the jump is dropped once.
constexpr float kMarchingPlaceSpacing = 1.0f / 6.0f;
constexpr int32_t kMarchingPlaceCurve = 6;
constexpr float kMarchingPlaceRate = 1.0f;
// Matches the rate above: the blend takes 1 s and the command lasts 1 s, so a move is complete
// when the next one starts. Change the two together.
constexpr double kMarchingPlaceTime = 1.0;
constexpr int32_t kMarchingLoopAfterJump = 2;
// Columns wait facing left along the path.
constexpr float kMarchingWaitAngle = -PI;
// Members stay upright, 60 apart.
constexpr int32_t kMarchingUpright = 0;
constexpr float kMarchingMemberGap = 60.0f;
// Chickens: 17 body frames per column index, watching the player.
constexpr int32_t kMarchingFrameStep = 17;
// Barriers: unanchored, full strength and size, bent a quarter of a half turn.
constexpr float kMarchingBarrierFactor = 1.0f;
constexpr float kMarchingBarrierScale = 1.0f;
constexpr float kMarchingBarrierBend = QUARTER_PI;
constexpr float kMarchingBarrierOffset = 0.0f;

// B and ConstructRPC have to be a matching pair. The barrier gets no anchor whose end it could
// follow, so it is told to leave at the end of the wave instead. The result is null when it was
// refused.
template <class B, class ConstructRPC>
Enemy* makeMarchingBarrier() {
    return createInOrder<B>(
        new B(), nullptr,
        [](B* b) {
            ConstructRPC::send(b, nullptr, kMarchingBarrierFactor, kMarchingBarrierScale, kMarchingBarrierBend,
                               kMarchingBarrierOffset);
        },
        [](B* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
}

}  // namespace

WaveMarchingColumns::WaveMarchingColumns() : WaveScript(TEXT_WAVEMARCHINGCOLUMNS) {}

// Even columns have 6 members and odd ones 7, so the members of neighbouring columns are staggered
// by half a gap.
int32_t WaveMarchingColumns::columnSize(int32_t column) { return 6 + column % 2; }

// Centres the column on 0 with member 0 at the top: size 6 gives 150, 90, 30, -30, -90 and -150,
// and size 7 runs from 180 to -180 in steps of 60. The size must be at least 2, because 1 would
// divide 0 by 0.
float WaveMarchingColumns::memberOffset(int32_t member, int32_t size) {
    const float span = static_cast<float>(size - 1);
    const float y =
        (static_cast<float>(member) / span) * (-kMarchingMemberGap * span) + kMarchingMemberGap / 2.0f * span;
    // Drops any fraction towards zero, so the offsets are whole units.
    return static_cast<float>(static_cast<int32_t>(y));
}

void WaveMarchingColumns::local_showIntro() {
    Wave::local_showIntro();
    // Set after the base intro and ahead of the check below, so it holds even where no ring can be
    // shown.
    scrollAngle = PI;
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // At 800 x 600 and zoom 1 the centre is at x -300 and the radius is 300, so the ring just
    // touches the middle of the screen. Zoom moves the centre but is not applied to the radius.
    const float x =
        static_cast<float>(static_cast<double>(graphics->logicalWidth) * kMarchingRingReach * 0.5) * zoom;
    const float radius = static_cast<float>(graphics->logicalHeight / 2);
    WaveShowZoneMarkerRPC::send(this, Vector(x, 0.0f, 0.0f), radius, false);
}

void WaveMarchingColumns::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    // A straight line along y = 0, traversed evenly from right to left.
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), helpers, [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f);
    });
    if (!path) return;
    // This is 0.675 W / -3 = -0.225 W. At a width of 800 the knots are at 100 and -440 and the
    // control is -180, which puts the inner curve points at -80 and -260. All four points are then
    // 180 apart, so equal steps along the curve cover equal distances; moving a knot without its
    // control would make the march uneven.
    const Vector control(static_cast<float>((-kMarchingTail * width + kMarchingHead * width) / -3.0), 0.0f, 0.0f);
    HelperBezierPathAddKnotRPC::send(path, Vector(static_cast<float>(kMarchingHead * width), 0.0f, 0.0f), control);
    HelperBezierPathAddKnotRPC::send(path, Vector(static_cast<float>(kMarchingTail * width), 0.0f, 0.0f), control);
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, ON_FIELD); });
    if (!queue) return;
    // Columns join the queue in index order, so column 0 is first in line.
    for (int32_t c = 0; c < COLUMNS; ++c)
        if (!buildColumn(queue, path, c, width)) return;
}

bool WaveMarchingColumns::buildColumn(GroupFirstN* queue, HelperBezierPath* path, int32_t c, float width) {
    EnemyGroup* column = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!column) return false;
    GroupFirstNAddMemberRPC::send(queue, column);
    Navigator* navigator = column->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kMarchingLoopAfterJump);
    const Vector waiting(static_cast<float>(kMarchingTail * width), 0.0f, 0.0f);
    // Has to be the first command, since it is the one left out of the repetition; a second jump
    // would throw the column back to the waiting point.
    NavigatorJumpToRPC::send(navigator, waiting, kMarchingWaitAngle, nullptr);
    // The two like commands take turns after the jump, so as one runs out the other takes the
    // column's place afresh, and the column can move up. At a width of 800 the path is 540 long,
    // which puts the places 90 apart.
    for (int i = 0; i < 2; ++i) {
        NavPathQueue* place = createInOrder<NavPathQueue>(
            new NavPathQueue(), nullptr,
            [path](NavPathQueue* q) { NavPathQueueConstructRPC::send(q, path, 0.0f, kMarchingPlaceSpacing); },
            [](NavPathQueue* q) {
                NavSetInfluenceRPC::send(q, kMarchingPlaceCurve, kMarchingPlaceRate);
                NavSetDurationRPC::send(q, kMarchingPlaceTime);
            });
        if (!place) return false;
        NavigatorAppendCommandRPC::send(navigator, place);
    }
    // buildMember calls columnSize again for the offsets, so the number of members and their
    // spacing agree.
    for (int32_t m = 0; m < columnSize(c); ++m)
        if (!buildMember(column, c, m)) return false;
    return true;
}

// The column is cast to EnemyGroup and to Enemy without a check, so pass nothing but an enemy
// group.
bool WaveMarchingColumns::buildMember(OqaBase* column, int32_t c, int32_t m) {
    Enemy* member = nullptr;
    if (c % 2 == 0 && c < COLUMNS - 1) {
        // Column 0 gets frame 0, column 2 gets 34 and column 4 gets 68.
        const int32_t frame = kMarchingFrameStep * c;
        member = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [frame](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    } else if (c % 2 == 0) {
        // Reached only by an even column that is also the last one.
        member =
            createInOrder<UfoSaucerChick>(new UfoSaucerChick(), nullptr, [](UfoSaucerChick* u) { u->construct(); });
    } else if (m % 2 == 1) {
        // From here on the column is odd. Members 1, 3 and 5 are chicks and 0, 2, 4 and 6 are
        // barriers, so both ends of the column are barriers.
        member = createInOrder(new Chick(), nullptr, [](Chick* k) { ChickConstructRPC::send(k); });
    } else if (c <= 3) {
        // Takes columns 1 and 3; the next branch takes 5 and 7, and the last one any higher odd
        // column.
        member = makeMarchingBarrier<Barrier5A1, Barrier5A1ConstructRPC>();
    } else if (c <= 7) {
        member = makeMarchingBarrier<Barrier5A2, Barrier5A2ConstructRPC>();
    } else {
        member = makeMarchingBarrier<Barrier5A3, Barrier5A3ConstructRPC>();
    }
    if (!member) return false;
    EnemyGroupAddMemberRPC::send(static_cast<EnemyGroup*>(column), member);
    Navigator* navigator = member->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kMarchingUpright);
    const Vector at(0.0f, memberOffset(m, columnSize(c)), 0.0f);
    // Naming the column here makes the position an offset from it, so the member rides along as
    // the column moves.
    NavigatorJumpToRPC::send(navigator, at, 0.0f, static_cast<Enemy*>(column));
    return true;
}
