/*
 * Builds two lattices of birds that lap a figure of eight, one stage at a time, and marks a danger
 * ring in the intro. A stage group descends to the centre and holds a group of birds and a
 * deforming grid; the grid's loop is attached to the stage, so it follows the stage on its way
 * down. Birds and barriers are glued to the grid's knots and get their motion from there. Barriers
 * belong to the stage but are tied to the bird group, so the order of creation matters: stage,
 * birds, grid, then the occupants.
 */
#include "game/wavescripts/WaveInfinity8.h"

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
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
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveInfinity8, CLASSID_WAVEINFINITY8)
OQA_WAVE_INTRO_RECORD(WaveInfinity8, 0x1dfe5aa6);
OQA_WAVE_CREATE_RECORD(WaveInfinity8, 0x1c517d7f);

namespace {

// The danger ring: 0.3 screen heights right of and 0.45 below the centre,
// a quarter of the screen width wide.
constexpr double kInfinityRingRight = 0.6 * 0.5;
constexpr double kInfinityRingDrop = -0.9 * 0.5;
constexpr int32_t kInfinityRingWidthDivisor = 4;
// A stage group comes down in 8 s from 1.1 half-heights above the top edge
// to the centre.
constexpr float kInfinityDescentRate = 0.125f;
// Counted from the centre, where the top edge is at 1.0. At a field height of 600 the stage starts
// at y 630, and the eight, whose knots reach 200 below it, begins at 430, still clear of the edge
// at 300.
constexpr double kInfinityDescentStart = 2.1;
constexpr float kInfinityDescentArm = -200.0f;
// Short but not zero, so the end of the path still has a direction.
constexpr float kInfinityDescentTail = -1.0f;
// A snake of 12 x 4 knots, 550 along the loop and 150 across, trailing
// wholly behind the running point.
constexpr float kInfinitySnakeLength = 550.0f;
// 550 over 11 gaps and 150 over 3 gaps both give 50, so the knots are as far apart along the snake
// as across it. Change these sizes together with COLUMNS and ROWS.
constexpr float kInfinitySnakeWidth = 150.0f;
constexpr float kInfinityTrail = 1.0f;
// Lap after lap, one in 16 s.
constexpr int32_t kInfinityLapAgain = 1;
constexpr float kInfinityLapRate = 0.0625f;
// The eight's knots and control offsets round the stage group.
constexpr float kInfinityLobe = 200.0f;
// Chickens' body frame 32 per stage; brightness 0.5 at the tail to 1.0 at the head.
constexpr int32_t kInfinityFrameStep = 32;
// Serves as both the floor and the range of the ramp, so the head reaches 1.0 only while this is
// 0.5; 0.4 would end at 0.8.
constexpr float kInfinityDimmest = 0.5f;

// The group has no parent yet; the caller adds it to the queue or to the stage. The result is null
// when the group was refused, so check it before use.
EnemyGroup* makeInfinityGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveInfinity8::WaveInfinity8() : WaveScript(TEXT_WAVEINFINITY8) {}

void WaveInfinity8::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    // The base intro has already run by now, so returning here skips only the ring.
    if (!PlayField::getCurrent() || !graphics) return;
    // Both offsets scale with the logical height, so the ring keeps its bearing from the centre
    // whatever the width. At 800 x 600 and zoom 1 it lands at (180, -270) with a radius of 200.
    // Zoom moves the ring's centre but is not applied to its radius.
    const float x = static_cast<float>(graphics->logicalHeight * kInfinityRingRight) * zoom;
    const float y = static_cast<float>(graphics->logicalHeight * kInfinityRingDrop) * zoom;
    const float radius = static_cast<float>(graphics->logicalWidth / kInfinityRingWidthDivisor);
    WaveShowZoneMarkerRPC::send(this, Vector(x, y, zoom * 0.0f), radius, false);
}

void WaveInfinity8::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // One stage out at a time.
    GroupFirstN* queue = createInOrder(new GroupFirstN(), enemies,
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    // The stages join the queue in this order, and with its limit of 1 the second waits behind the
    // first.
    for (int32_t k = 0; k < STAGES; ++k)
        if (!buildStage(queue, k, halfHeight)) return;
}

bool WaveInfinity8::buildStage(GroupFirstN* queue, int32_t k, float halfHeight) {
    EnemyGroup* stage = makeInfinityGroup();
    if (!stage) return false;
    GroupFirstNAddMemberRPC::send(queue, stage);
    NavigatorSetOrientationRPC::send(stage->navigator.get(), 0);
    const float top = static_cast<float>(kInfinityDescentStart * halfHeight);
    NavGotoBezier* descent = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr,
        [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kInfinityDescentRate, true); },
        [top](NavGotoBezier* c) {
            // Both knots and both arms have x 0, so the descent is a straight drop.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, top, 0.0f), Vector(0.0f, kInfinityDescentArm, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, Vector(), Vector(0.0f, kInfinityDescentTail, 0.0f));
        });
    if (!descent) return false;
    NavigatorAppendCommandRPC::send(stage->navigator.get(), descent);
    // A group of its own inside the stage, because the grid and the barriers are tied to the birds
    // alone. Barriers must stay out of it, or they would be part of the very group they are meant
    // to go with.
    EnemyGroup* birds = makeInfinityGroup();
    if (!birds) return false;
    EnemyGroupAddMemberRPC::send(stage, birds);
    HelperGrid* snake = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [birds](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kInfinitySnakeLength, kInfinitySnakeWidth);
            HelperGridSetDeformBezierAlignmentRPC::send(g, kInfinityTrail);
            // Comes after the size and the trail setting, so that the lattice is built from them.
            HelperGridRebuildRPC::send(g);
            HelperGridBindToGroupRPC::send(g, birds);
        });
    if (!snake) return false;
    EnemyGroupAddMemberRPC::send(stage, snake);
    Navigator* navigator = snake->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    NavigatorSetLoopModeRPC::send(navigator, kInfinityLapAgain);
    // Down the right lobe, across the centre, down the left lobe and back.
    const Vector knots[4][2] = {
        {{kInfinityLobe, kInfinityLobe, 0.0f}, {kInfinityLobe, 0.0f, 0.0f}},
        {{kInfinityLobe, -kInfinityLobe, 0.0f}, {-kInfinityLobe, 0.0f, 0.0f}},
        {{-kInfinityLobe, kInfinityLobe, 0.0f}, {-kInfinityLobe, 0.0f, 0.0f}},
        {{-kInfinityLobe, -kInfinityLobe, 0.0f}, {kInfinityLobe, 0.0f, 0.0f}},
    };
    NavGotoBezierOffset* loop = createInOrder<NavGotoBezierOffset>(
        new NavGotoBezierOffset(), nullptr,
        [](NavGotoBezierOffset* c) { NavMoveConstructRPC::send(c, kInfinityLapRate, true); },
        [&](NavGotoBezierOffset* c) {
            // The path heads right at (200, 200) and left at (200, -200), so it bulges outwards
            // between them and forms the right lobe. It then climbs to (-200, 200) through the
            // centre and forms the left lobe the same way. Closing the loop adds the other
            // diagonal, from (-200, -200) back to the first knot.
            for (const auto& knot : knots) NavGotoBezierAddKnotRPC::send(c, knot[0], knot[1]);
            NavGotoBezierCloseLoopRPC::send(c);
            // The knots are laid round 0 because they are offsets from the stage, wherever its
            // descent has brought it.
            NavSetAttachedFormationRPC::send(c, stage);
        });
    if (!loop) return false;
    NavigatorAppendCommandRPC::send(navigator, loop);
    // Fills all 48 knots. Stage 0 gets 24 chicks on the outer rows and 24 chickens inside; stage 1
    // gets 24 barriers outside, with 12 chicks and 12 chickens inside.
    for (int32_t c = 0; c < COLUMNS; ++c)
        for (int32_t r = 0; r < ROWS; ++r)
            if (!buildKnot(stage, birds, snake, k, c, r)) return false;
    return true;
}

bool WaveInfinity8::buildKnot(EnemyGroup* stage, EnemyGroup* birds, HelperGrid* snake, int32_t k, int32_t c,
                              int32_t r) {
    const bool bOuter = r == 0 || r == ROWS - 1;
    Enemy* occupant = nullptr;
    if (bOuter && k == 1) {
        // Barriers face out of the snake's sides and go with its birds.
        const float offset = r == 0 ? HALF_PI : -HALF_PI;
        // Rows 0 and 3 are the snake's two long sides, so their offsets are opposite quarter
        // turns.
        occupant = createInOrder(new Barrier5A1(), nullptr, [birds, offset](Barrier5A1* b) {
            Barrier5A1ConstructRPC::send(b, birds, 1.0f, 1.0f, 0.0f, offset);
        });
        if (!occupant) return false;
        EnemyGroupAddMemberRPC::send(stage, occupant);
    } else if (bOuter || (k == 1 && c % 2 == 0)) {
        // Outer rows get here only in stage 0, since stage 1's were taken by the barriers. Stage 1
        // sends the even columns of its inner rows.
        occupant = createInOrder(new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); });
        if (!occupant) return false;
        EnemyGroupAddMemberRPC::send(birds, occupant);
    } else {
        const int32_t frame = kInfinityFrameStep * k;
        // Column 0 gives 0.5, column 5 about 0.73 and column 11 gives 1.0. The casts matter:
        // dividing the integers would give 0 for each column but the last.
        const float brightness =
            static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * kInfinityDimmest + kInfinityDimmest;
        occupant = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
            [frame, brightness](Razizor* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                RazizorSetBrightnessRPC::send(z, brightness);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            });
        if (!occupant) return false;
        EnemyGroupAddMemberRPC::send(birds, occupant);
    }
    // On its knot at once.
    NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* g) {
        // The column and row must stay within COLUMNS and ROWS, the size the snake was given.
        NavGlueToGridConstructRPC::send(g, snake, c, r, false);
    });
    if (!hold) return false;
    // Each branch above returns on a refusal, so there is an occupant here whichever one ran.
    NavigatorAppendCommandRPC::send(occupant->navigator.get(), hold);
    return true;
}
