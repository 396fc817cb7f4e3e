/*
 * Builds curved rows of barrier segments round both upper corners of the field, then a queue of
 * attackers that loiter on one side and dash to the other. local_createWave measures the field
 * once and passes it on; buildRow lays a still path and spreads segments along it, and
 * buildAttacker takes a bird from makeAttacker and gives it a looping program. Rows come first,
 * and the queue is made only when all of them stand. The right and left sides are mirrored by a
 * sign, so a change to one side's numbers changes both.
 */
#include "game/wavescripts/WaveFromCoverToCover.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFromCoverToCover, CLASSID_WAVEFROMCOVERTOCOVER)
OQA_WAVE_CREATE_RECORD(WaveFromCoverToCover, 0x09193d52);

namespace {

// Row r leaves the side edge at -0.6 - 0.15 r of the half-height, pulled
// 200 + 20 r into the field, and meets the top edge at 0.5 - 0.2 r of the
// half-width heading straight up on an arm of 150 + 20 r.
constexpr double kCoverStartHeight = -0.6;
// Rows 0, 1 and 2 start at -0.6, -0.75 and -0.9 of the half-height.
constexpr double kCoverStartStep = -0.3 / 2.0;
constexpr double kCoverEndWidth = 0.5;
// Rows 0, 1 and 2 end at 0.5, 0.3 and 0.1 of the half-width, so a higher row wraps round the lower
// ones, further from the corner.
constexpr double kCoverEndStep = -0.4 / 2.0;
constexpr float kCoverStartArm = 200.0f;
constexpr float kCoverEndArm = 150.0f;
constexpr float kCoverArmStep = 20.0f;
// Segments: full strength and size, bent pi/16, turned a quarter turn
// towards the side; they start above the top edge's middle and ease out
// onto their place at half the way a second.
constexpr float kCoverBend = PI / 16.0f;
constexpr double kCoverSpawnHeight = 1.15;
constexpr int32_t kCoverEaseOut = 3;
constexpr float kCoverSettleRate = 0.5f;
// Attackers lean with their heading; the start place is dropped once, then
// the eight legs repeat. They start 1.1 of the half-width out, above the top.
constexpr int32_t kCoverLean = 1;
constexpr int32_t kCoverLoopAfterStart = 2;
constexpr double kCoverEntryWidth = 1.1;
// Boxes centred 0.75 of the half-width out: loitering 0.5 wide from -0.25 to
// 0.9 up at 100 a second; the dash to 0.5 wide from 0.5 to 0.8 up on the
// other side takes 4/3 s. Arms of 100.
constexpr float kCoverBoxCentre = 0.75f;
// With the centre at 0.75 the boxes run from 0.5 to 1.0 of the half-width, right up to the side
// edge. A wider box would let birds leave the field.
constexpr float kCoverBoxHalfWidth = 0.25f;
constexpr float kCoverLoiterTop = 0.9f;
constexpr float kCoverLoiterBottom = -0.25f;
constexpr float kCoverLoiterSpeed = 100.0f;
constexpr int32_t kCoverLoiterLegs = 3;
constexpr float kCoverDashTop = 0.8f;
constexpr float kCoverDashBottom = 0.5f;
constexpr float kCoverDashRate = 0.75f;
constexpr float kCoverArm = 100.0f;
// Pairs 0-7 chicks, 8-11 chickens, 12-15 pilots, 16-19 armoured; body frame 2u.
constexpr int32_t kCoverFirstChicken = 8;
constexpr int32_t kCoverFirstPilot = 12;
constexpr int32_t kCoverFirstArmoured = 16;
constexpr int32_t kCoverFrameStep = 2;

// The barrier classes have their own construct calls, so class and call are passed as a pair and
// must match. No parent is given here; buildRow puts the segment into the enemy layer.
template <class Segment, class ConstructRPC>
Enemy* makeCoverSegment(float angleOffset) {
    return createInOrder<Segment>(new Segment(), nullptr, [angleOffset](Segment* b) {
        ConstructRPC::send(b, nullptr, 1.0f, 1.0f, kCoverBend, angleOffset);
    });
}

}  // namespace

WaveFromCoverToCover::WaveFromCoverToCover() : WaveScript(TEXT_WAVEFROMCOVERTOCOVER) {}

void WaveFromCoverToCover::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    Field field;
    field.width = bounds.right - bounds.left;
    field.height = bounds.top - bounds.bottom;
    // Side 0 is the left and side 1 the right.
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t r = 0; r < ROWS; ++r)
            if (!buildRow(enemies, helpers, s, r, field)) return;
    // ACTIVE is how many attackers may be out at once; the others wait in the queue.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, ACTIVE); });
    if (!queue) return;
    // The two birds of a pair are queued one after the other, so the entries alternate between
    // right and left.
    for (int32_t u = 0; u < ATTACKER_PAIRS; ++u)
        for (int32_t v = 0; v < 2; ++v)
            if (!buildAttacker(queue, u, v, field)) return;
}

bool WaveFromCoverToCover::buildRow(OqaBase* enemies, OqaBase* helpers, int32_t s, int32_t r, const Field& field) {
    // The sign of the side: -1 for s = 0 and +1 for s = 1. It mirrors the x coordinates, the first
    // tangent and the segments' turn.
    const double sigma = 2 * s - 1;
    const double halfWidth = field.width / 2.0;
    const double halfHeight = field.height / 2.0;
    // A rate of 0 keeps the path still, so a segment's place on it does not move with time.
    HelperBezierPath* path = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); });
    if (!path) return false;
    const double startHeight = kCoverStartHeight + kCoverStartStep * r;
    const double endWidth = kCoverEndWidth + kCoverEndStep * r;
    const float startArm = kCoverStartArm + kCoverArmStep * static_cast<float>(r);
    const float endArm = kCoverEndArm + kCoverArmStep * static_cast<float>(r);
    // The tangent's sign is opposite to the side's, so it points into the field from either edge.
    HelperBezierPathAddKnotRPC::send(
        path, Vector(static_cast<float>(sigma * halfWidth), static_cast<float>(startHeight * halfHeight), 0.0f),
        Vector(static_cast<float>(-sigma) * startArm, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(
        path, Vector(static_cast<float>(sigma * endWidth * halfWidth), static_cast<float>(halfHeight), 0.0f),
        Vector(0.0f, endArm, 0.0f));
    const float angleOffset = static_cast<float>(sigma) * HALF_PI;
    const Vector spawn(0.0f, static_cast<float>(kCoverSpawnHeight * halfHeight), 0.0f);
    const float spawnAngle = static_cast<float>(s) * PI;
    // Row r has 2r + 6 segments, since the loop includes the last index: 6, 8 and 10 for rows 0, 1
    // and 2. The value is at least 5, so the division below cannot be by zero.
    const int32_t last = 2 * r + 5;
    for (int32_t i = 0; i <= last; ++i) {
        // Each row has its own barrier class; any row from 2 on would get Barrier5A1.
        Enemy* segment = r == 0   ? makeCoverSegment<Barrier5A3, Barrier5A3ConstructRPC>(angleOffset)
                         : r == 1 ? makeCoverSegment<Barrier5A2, Barrier5A2ConstructRPC>(angleOffset)
                                  : makeCoverSegment<Barrier5A1, Barrier5A1ConstructRPC>(angleOffset);
        if (!segment) return false;
        enemies->addChild(segment);
        EnemySetLeaveAtWaveEndRPC::send(segment);
        Navigator* navigator = segment->navigator.get();
        NavigatorJumpToRPC::send(navigator, spawn, spawnAngle, nullptr);
        // Places run from 0 to 1 with both ends taken: in row 0 they are 0, 0.2, 0.4, 0.6, 0.8 and
        // 1. These are fractions of the path, so the segments close up if the count grows and the
        // path does not.
        const float distance = static_cast<float>(i) / static_cast<float>(last);
        NavPathPosition* place = createInOrder<NavPathPosition>(
            new NavPathPosition(), nullptr,
            [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, path, distance); },
            [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kCoverEaseOut, kCoverSettleRate); });
        if (!place) return false;
        NavigatorAppendCommandRPC::send(navigator, place);
    }
    return true;
}

// Queues the bird first, then gives it a start place and eight legs: three loitering and one dash
// on each side. The second dash ends on the side where the first loitering began, so the program
// can repeat without a jump.
bool WaveFromCoverToCover::buildAttacker(GroupFirstN* queue, int32_t u, int32_t v, const Field& field) {
    Enemy* attacker = makeAttacker(u);
    if (!attacker) return false;
    GroupFirstNAddMemberRPC::send(queue, attacker);
    Navigator* navigator = attacker->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kCoverLean);
    NavigatorSetLoopModeRPC::send(navigator, kCoverLoopAfterStart);
    // Bird v = 0 starts at the right, at +1.1 of the half-width, and v = 1 at the left.
    const Vector start(static_cast<float>((1 - 2 * v) * kCoverEntryWidth * field.width / 2.0),
                       static_cast<float>(kCoverSpawnHeight * field.height / 2.0), 0.0f);
    NavigatorJumpToRPC::send(navigator, start, static_cast<float>(v) * PI, nullptr);
    // The sign here is the reverse of the start's, and b = -1 turns it back: for v = 0, q is -0.75
    // and the first c is +0.75, the side the bird came in on. With b = 1, c becomes -0.75, where
    // the first dash has just taken it.
    const float q = kCoverBoxCentre * static_cast<float>(2 * v - 1);
    for (const float b : {-1.0f, 1.0f}) {
        const float c = b * q;
        for (int32_t leg = 0; leg <= kCoverLoiterLegs; ++leg) {
            const bool bDash = leg == kCoverLoiterLegs;
            NavGotoBezierCustom* move =
                createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [&](NavGotoBezierCustom* m) {
                    // The flag after the first number tells a rate from a speed: true makes 0.75 a
                    // share of the way per second, so a dash takes the same time whatever its
                    // length, while false makes 100 units per second. The dash box uses -c: for c
                    // = 0.75 the bird loiters between 0.5 and 1.0 and dashes to between -1.0 and
                    // -0.5.
                    if (bDash)
                        NavGotoBezierCustomConstructRPC::send(m, kCoverDashRate, true, -c - kCoverBoxHalfWidth,
                                                              kCoverDashTop, -c + kCoverBoxHalfWidth, kCoverDashBottom,
                                                              kCoverArm);
                    else
                        NavGotoBezierCustomConstructRPC::send(m, kCoverLoiterSpeed, false, c - kCoverBoxHalfWidth,
                                                              kCoverLoiterTop, c + kCoverBoxHalfWidth,
                                                              kCoverLoiterBottom, kCoverArm);
                });
            if (!move) return false;
            NavigatorAppendCommandRPC::send(navigator, move);
        }
    }
    return true;
}

// Picks the bird by pair number, testing the limits in rising order, so they must stay sorted.
// Both birds of a pair get the same kind and body frame. Null means the object was refused.
Enemy* WaveFromCoverToCover::makeAttacker(int32_t u) {
    if (u < kCoverFirstChicken) return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    // Chickens in pairs 8 to 11 get frames 16 to 22, pilots in pairs 12 to 15 get 24 to 30, and
    // armoured ones start at 32 with pair 16.
    const int32_t frame = kCoverFrameStep * u;
    if (u < kCoverFirstPilot)
        return createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
            [frame](Razizor* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            });
    // Pilots and armoured birds are classes of their own but go through the same
    // RazizorConstructRPC as plain chickens; the skins are set afterwards, in the second callback.
    if (u < kCoverFirstArmoured)
        return createInOrder<RazizorPilot>(
            new RazizorPilot(), nullptr, [](RazizorPilot* z) { RazizorConstructRPC::send(z); },
            [frame](RazizorPilot* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_PILOT, frame);
                RazizorSetFaceSkinRPC::send(z, Razizor::FACE_PILOT_HELMET);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            });
    return createInOrder<RazizorMetal>(
        new RazizorMetal(), nullptr, [](RazizorMetal* z) { RazizorConstructRPC::send(z); },
        [frame](RazizorMetal* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_METAL, frame);
            RazizorSetFaceSkinRPC::send(z, Razizor::FACE_FOURTH);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
        });
}
