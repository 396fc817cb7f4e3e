/*
 * Builds two mirrored arms, each a path with its own queue of eight columns, and then one bomb.
 * The left side is finished before the right one starts, and on each side the path comes first
 * because every column's commands refer to it. A column is a group with a navigator of its own;
 * its members sit at fixed offsets in the column's frame, so they follow wherever the column goes.
 * Each builder reports a refused object as null or false, and local_createWave then stops, leaving
 * in place what was made so far.
 */
#include "game/wavescripts/WaveMarchingU.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveMarchingU, CLASSID_WAVEMARCHINGU)
OQA_WAVE_CREATE_RECORD(WaveMarchingU, 0x53e7ff1b);

namespace {

// The head place: 25 units out, an eighth of the height up, leaving
// outward with a 100-unit tangent.
constexpr float kMarchingUHeadX = 25.0f;
constexpr float kMarchingUHeadHeight = 0.125f;
constexpr float kMarchingUTangent = 100.0f;
// The far end: a quarter of the width out, 1.15 half-heights up.
constexpr double kMarchingUFarX = 0.5;
// A factor above 1 puts the end past the top edge: with bounds 800 wide and 600 high, the far end
// is at x = -200 or 200 and y = 300 * 1.15 = 345.
constexpr double kMarchingUFarY = 1.15;
// Places a sixth of the arm apart, each taken over 1 s on curve 6 and
// taken anew every second; the column drops its wait once.
constexpr float kMarchingUPlaceSpacing = 1.0f / 6.0f;
constexpr int32_t kMarchingUPlaceCurve = 6;
constexpr float kMarchingUPlaceRate = 1.0f;
constexpr double kMarchingUPlaceTime = 1.0;
constexpr int32_t kMarchingULoopAfterJump = 2;
// Members 50 units apart; they stay upright.
constexpr float kMarchingUMemberSpacing = 50.0f;
constexpr int32_t kMarchingUUpright = 0;
// Barriers at the normal size and factor, turned a quarter back.
constexpr float kMarchingUBarrierFactor = 1.0f;
constexpr float kMarchingUBarrierScale = 1.0f;
// Chicks in columns 0-2, chickens in 3-5, shells in 6 and 7.
constexpr int32_t kMarchingUFirstChickens = 3;
// With six columns out on an arm at a time, columns 0 to 5 fill it first, so shells enter only
// once earlier columns have fallen.
constexpr int32_t kMarchingUFirstShells = 6;
constexpr float kMarchingUShellScale = 0.6f;
// The bomb: a 250-unit blast, waiting 1.3 half-heights up for 10 s, then
// easing down to a quarter of the height below the centre at 0.125 per s.
constexpr float kMarchingUBlast = 250.0f;
constexpr double kMarchingUBombWait = 1.3;
constexpr double kMarchingUBombDelay = 10.0;
constexpr float kMarchingUBombRest = -0.25f;
constexpr int32_t kMarchingUBombCurve = 6;
constexpr float kMarchingUBombRate = 0.125f;

// Maps side 0 to -1 (left) and side 1 to 1 (right). Only x values are multiplied by it, so the two
// arms mirror each other and keep the same heights.
float sideSign(int32_t side) { return static_cast<float>(2 * side - 1); }

// The arm's far end, in double precision then single.
Vector farEnd(float sign, const WaveScript::Bounds& bounds) {
    const double halfWidth = (bounds.right - bounds.left) * 0.5f;
    const double halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    return Vector(static_cast<float>(halfWidth * (kMarchingUFarX * sign)),
                  static_cast<float>(halfHeight * kMarchingUFarY), 0.0f);
}

// The spacing belongs with ON_ARM = 6: the places lie at 0, 1/6 and so on up to 5/6 of the arm,
// counted from the head. A seventh place would fall at 6/6, the far end itself, which is outside
// the field, so a larger ON_ARM needs a smaller spacing.
bool appendArmPlace(Navigator* navigator, HelperBezierPath* arm) {
    NavPathQueue* place = createInOrder<NavPathQueue>(
        new NavPathQueue(), nullptr,
        [arm](NavPathQueue* c) { NavPathQueueConstructRPC::send(c, arm, 0.0f, kMarchingUPlaceSpacing); },
        [](NavPathQueue* c) {
            NavSetInfluenceRPC::send(c, kMarchingUPlaceCurve, kMarchingUPlaceRate);
            NavSetDurationRPC::send(c, kMarchingUPlaceTime);
        });
    if (!place) return false;
    NavigatorAppendCommandRPC::send(navigator, place);
    return true;
}

}  // namespace

WaveMarchingU::WaveMarchingU() : WaveScript(TEXT_WAVEMARCHINGU) {}

// Setting bit 2 on the remainder gives 0 | 4 = 4 for even columns and 1 | 4 = 5 for odd ones.
int32_t WaveMarchingU::columnSize(int32_t c) { return (c % 2) | 4; }

// Offsets run from positive to negative: n = 4 gives 75, 25, -25, -75 and n = 5 gives 100, 50, 0,
// -50, -100. n must be at least 2, because n - 1 is the divisor; columnSize meets this with 4 or
// 5.
float WaveMarchingU::memberOffset(int32_t m, int32_t n) {
    const float along = static_cast<float>(m) / static_cast<float>(n - 1);
    const float spread = -kMarchingUMemberSpacing * static_cast<float>(n - 1);
    const float offset = along * spread + kMarchingUMemberSpacing * 0.5f * static_cast<float>(n - 1);
    return static_cast<float>(static_cast<int32_t>(offset));
}

void WaveMarchingU::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    for (int32_t side = 0; side < 2; ++side) {
        HelperBezierPath* arm = buildArm(sideSign(side), bounds);
        if (!arm) return;
        GroupFirstN* queue =
            createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, ON_ARM); });
        if (!queue) return;
        for (int32_t c = 0; c < COLUMNS; ++c)
            if (!buildColumn(queue, arm, side, c, bounds)) return;
    }
    // The bomb comes last and nothing depends on it, so its result is not needed here.
    buildBomb(bounds);
}

HelperBezierPath* WaveMarchingU::buildArm(float sign, const Bounds& bounds) {
    HelperBezierPath* arm =
        createInOrder(new HelperBezierPath(), layer(LAYER_WAVE_HELPERS),
                      [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); });
    if (!arm) return nullptr;
    const float height = bounds.top - bounds.bottom;
    // The head knot goes in first, so distance along the arm is measured from the centre outwards
    // and the front column gets place 0 there. Swapping the two knots would put the front of the
    // queue off the field.
    HelperBezierPathAddKnotRPC::send(arm, Vector(kMarchingUHeadX * sign, kMarchingUHeadHeight * height, 0.0f),
                                     Vector(kMarchingUTangent * sign, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(arm, farEnd(sign, bounds), Vector(0.0f, kMarchingUTangent, 0.0f));
    return arm;
}

// The column is put in the queue before it gets its commands and members. It starts at the arm's
// far end, above the field, and only the queue places bring it down.
bool WaveMarchingU::buildColumn(GroupFirstN* queue, HelperBezierPath* arm, int32_t side, int32_t c,
                                const Bounds& bounds) {
    EnemyGroup* column = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!column) return false;
    GroupFirstNAddMemberRPC::send(queue, column);
    Navigator* navigator = column->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kMarchingULoopAfterJump);
    NavigatorJumpToRPC::send(navigator, farEnd(sideSign(side), bounds), HALF_PI, nullptr);
    // The jump is the first command and the two equal places follow it. The loop mode repeats from
    // after the jump, so a column never goes back to the far end.
    if (!appendArmPlace(navigator, arm) || !appendArmPlace(navigator, arm)) return false;
    const int32_t n = columnSize(c);
    for (int32_t m = 0; m < n; ++m) {
        Enemy* member = makeMember(side, c, m, n);
        if (!member) return false;
        EnemyGroupAddMemberRPC::send(column, member);
        Navigator* memberNavigator = member->navigator.get();
        NavigatorSetOrientationRPC::send(memberNavigator, kMarchingUUpright);
        // Passing the column makes this position relative to it: the member stays at x = 0 on the
        // column's own axis, and turning the column swings the whole line of members round.
        NavigatorJumpToRPC::send(memberNavigator, Vector(0.0f, memberOffset(m, n), 0.0f), 0.0f, column);
    }
    return true;
}

// The column number picks the kind of bird, while side and m only decide which slot holds the
// barrier. With n = 4 that is m = 0 (offset 75) on the left and m = 3 (offset -75) on the right.
Enemy* WaveMarchingU::makeMember(int32_t side, int32_t c, int32_t m, int32_t n) {
    // The barrier is the first member on the left and the last on the right,
    // so that, turned with the column, it lies below it on both arms.
    const int32_t fromBarrier = side == 0 ? m : n - 1 - m;
    if (fromBarrier == 0)
        return createInOrder<Barrier5A1>(
            new Barrier5A1(), nullptr,
            [](Barrier5A1* b) {
                Barrier5A1ConstructRPC::send(b, nullptr, kMarchingUBarrierFactor, kMarchingUBarrierScale, 0.0f,
                                             -HALF_PI);
            },
            [](Barrier5A1* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    if (c < kMarchingUFirstChickens)
        return createInOrder(new Chick(), nullptr, [](Chick* k) { ChickConstructRPC::send(k); });
    // Frames counted back from the end of the skin's.
    const int32_t frame = -m;
    // m also counts the barrier's slot, so the frames differ by side: with n = 5 the birds get -1
    // to -4 on the left and 0 to -3 on the right.
    if (c < kMarchingUFirstShells)
        return createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [frame](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AROUND);
            });
    return makeShellWithPilot([frame] { return frame; }, kMarchingUShellScale, Razizor::LOOK_AROUND);
}

bool WaveMarchingU::buildBomb(const Bounds& bounds) {
    Bomb* bomb = createInOrder<Bomb>(
        new Bomb(), layer(LAYER_ENEMIES), [](Bomb* b) { BombConstructRPC::send(b, kMarchingUBlast); },
        [](Bomb* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    if (!bomb) return false;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    const float height = bounds.top - bounds.bottom;
    Navigator* navigator = bomb->navigator.get();
    // The commands run in the order they are appended: jump, wait, then sink. For a field 600 high
    // the bomb waits at 300 * 1.3 = 390, out of sight above the edge at 300, and comes to rest at
    // -0.25 * 600 = -150.
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, scaled(halfHeight, kMarchingUBombWait), 0.0f), 0.0f, nullptr);
    NavDelay* wait =
        createInOrder(new NavDelay(), nullptr, [](NavDelay* d) { NavDelayConstructRPC::send(d, kMarchingUBombDelay); });
    if (!wait) return false;
    NavigatorAppendCommandRPC::send(navigator, wait);
    // At a rate of 0.125 per second the move takes 8 s, so the bomb reaches its rest place about
    // 18 s after it was set up.
    NavStatic* sink = createInOrder<NavStatic>(
        new NavStatic(), nullptr,
        [height](NavStatic* s) {
            NavStaticConstructRPC::send(s, Vector(0.0f, kMarchingUBombRest * height, 0.0f), 0.0f);
        },
        [](NavStatic* s) { NavSetInfluenceRPC::send(s, kMarchingUBombCurve, kMarchingUBombRate); });
    if (!sink) return false;
    NavigatorAppendCommandRPC::send(navigator, sink);
    return true;
}
