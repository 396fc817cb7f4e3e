/*
 * Schedules traffic by nesting groups: a GroupFirstN holds the convoys, a GroupDelay in each
 * convoy releases its columns, and an EnemyGroup in each column holds the birds. The groups decide
 * when a bird starts, while the route is in the bird's own navigator as a crossing followed by a
 * kill. Kind, direction, height and frame are computed from the convoy, column and lane numbers
 * alone, with no random draw. A refused object returns false up the chain and stops the build.
 */
#include "game/wavescripts/Wave4LaneCrossing.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4LaneCrossing, CLASSID_WAVE4LANECROSSING)
OQA_WAVE_CREATE_RECORD(Wave4LaneCrossing, 0x18aa76f9);

namespace {

// Lanes from -0.1 to 0.65 half-heights, in three equal steps.
constexpr float kLaneLowest = -0.1f;
constexpr float kLaneHighest = 0.65f;
// A column out at once, then one every second.
constexpr double kLaneFirstRelease = 0.0;
// Passed as both spacing arguments of the delay group. The twelfth column leaves at 11 s and needs
// 8 s to cross, so an unharmed convoy takes about 19 s.
constexpr double kLaneSeparation = 1.0;
// Crossings from 0.55 widths out on one side to 0.55 on the other, both
// knots with the control offset (400, 100) along the way: an S in 8 s,
// fast at both ends and slow in the middle.
constexpr float kLaneReach = 0.55f;
constexpr float kLaneControlX = 400.0f;
constexpr float kLaneControlY = 100.0f;
constexpr float kLaneRate = 0.125f;
constexpr int32_t kLaneEasing = 11;
// Chickens: frame 32 less 8 per convoy and 2 per lane.
constexpr int32_t kLaneFrameTop = 32;
constexpr int32_t kLaneFramePerConvoy = 8;
constexpr int32_t kLaneFramePerLane = 2;

}  // namespace

Wave4LaneCrossing::Wave4LaneCrossing() : WaveScript(TEXT_WAVE4LANECROSSING, 0, true) {}

// Truncation moves a negative lane up and a positive one down. With a height of 810, lane 0 goes
// from -40.5 to -40 and lane 3 from 263.25 to 263.
float Wave4LaneCrossing::laneHeight(float height, int32_t k) {
    const float a = kLaneLowest * (height / 2.0f);
    const float b = kLaneHighest * (height / 2.0f);
    return std::trunc(a + (b - a) * (static_cast<float>(k) / 3.0f));
}

// Convoy 0 runs its lanes left, right, left, right from the bottom up. Convoy 1 has the opposite
// signs, and convoy 2 repeats convoy 0.
float Wave4LaneCrossing::laneDirection(int32_t convoy, int32_t lane) { return (convoy + lane) % 2 == 1 ? 1.0f : -1.0f; }

// Over twelve columns this gives lane 0 nothing but chicks, lane 1 six, lane 2 four (columns 0, 3,
// 6, 9) and lane 3 three (columns 0, 4, 8). Column 0 is therefore four chicks. A convoy totals 25
// chicks, 3 saucers and 20 chickens.
Wave4LaneCrossing::Kind Wave4LaneCrossing::kindAt(int32_t column, int32_t lane) {
    // Lane k carries chicks every (k + 1)th column; the top lane a saucer
    // halfway between its chicks.
    const int32_t every = lane + 1;
    if (column % every == 0) return KIND_CHICK;
    // In the top lane every is 4, so the remainder 2 matches columns 2, 6 and 10. The chick test
    // has already taken remainder 0.
    if (lane == LANES - 1 && column % every == every / 2) return KIND_SAUCER;
    return KIND_CHICKEN;
}

// Lane 0 has no chickens, so the frames in use are 30, 28, 26 for convoy 0, then 22, 20, 18, then
// 14, 12, 10. No two lanes or convoys share one.
int32_t Wave4LaneCrossing::chickenFrame(int32_t convoy, int32_t lane) {
    return kLaneFrameTop - kLaneFramePerConvoy * convoy - kLaneFramePerLane * lane;
}

void Wave4LaneCrossing::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    float lanes[LANES];
    // The heights are worked out once and shared, so the three convoys run on identical lanes.
    for (int32_t k = 0; k < LANES; ++k) lanes[k] = laneHeight(height, k);
    // One convoy out at a time.
    GroupFirstN* sequencer =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!sequencer) return;
    for (int32_t i = 0; i < CONVOYS; ++i)
        if (!buildConvoy(sequencer, i, width, lanes)) return;
}

// Each group joins its parent before its own members are made, so the chain from sequencer to
// column already stands when a bird is added.
bool Wave4LaneCrossing::buildConvoy(GroupFirstN* sequencer, int32_t convoy, float width, const float* lanes) {
    GroupDelay* columns = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kLaneFirstRelease, kLaneSeparation, kLaneSeparation, 1, false);
    });
    if (!columns) return false;
    GroupFirstNAddMemberRPC::send(sequencer, columns);
    for (int32_t j = 0; j < COLUMNS; ++j) {
        EnemyGroup* column =
            createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!column) return false;
        GroupDelayAddMemberRPC::send(columns, column);
        for (int32_t k = 0; k < LANES; ++k)
            if (!buildBird(column, convoy, j, k, width, lanes[k])) return false;
    }
    return true;
}

// Birds are created with a null parent and join play through their column. The kind affects just
// the object and its skin; the route code below the switch is common to the three.
bool Wave4LaneCrossing::buildBird(EnemyGroup* column, int32_t convoy, int32_t j, int32_t k, float width, float y) {
    Enemy* bird = nullptr;
    switch (kindAt(j, k)) {
    case KIND_CHICK:
        bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        break;
    case KIND_SAUCER:
        bird = createInOrder(new UfoSaucerRazizor(), nullptr,
                             [](UfoSaucerRazizor* u) { UfoSaucerRazizorConstructRPC::send(u); });
        break;
    case KIND_CHICKEN: {
        const int32_t frame = chickenFrame(convoy, k);
        bird = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [frame](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
        break;
    }
    }
    if (!bird) return false;
    Navigator* navigator = bird->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    EnemyGroupAddMemberRPC::send(column, bird);
    const float s = laneDirection(convoy, k);
    // With a width of 1000 and s = 1 the bird goes from x = -550 to 550, 50 beyond each edge. With
    // s = -1 both the ends and the control offset change sign, which gives the same S travelled
    // the other way.
    const float x = kLaneReach * width * s;
    const Vector control(kLaneControlX * s, kLaneControlY * s, 0.0f);
    NavGotoBezier* crossing = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kLaneRate, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, Vector(-x, y, 0.0f), control);
            NavGotoBezierAddKnotRPC::send(c, Vector(x, y, 0.0f), control);
            NavMoveSetCurveEasingRPC::send(c, kLaneEasing);
        });
    if (!crossing) return false;
    NavigatorAppendCommandRPC::send(navigator, crossing);
    // Queued behind the crossing, the kill is reached once the bird has arrived beyond the far
    // edge. Its pointer serves just as the success flag.
    return appendKill(navigator) != nullptr;
}
