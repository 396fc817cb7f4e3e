#include "game/wavescripts/WaveBowKnot.h"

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
#include "game/enemies/RazizorMetal.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveBowKnot, CLASSID_WAVEBOWKNOT)
OQA_WAVE_INTRO_RECORD(WaveBowKnot, 0xac4d91a8);
OQA_WAVE_CREATE_RECORD(WaveBowKnot, 0xe4ea43c1);

namespace {

// The later form's play field is a quarter larger.
constexpr float kBowKnotLaterZoom = 1.25f;
// The centre knot rises 0.75 half heights over the fan; its control points left.
constexpr double kBowKnotCentreRise = 0.75;
constexpr float kBowKnotCentreControlX = -400.0f;
// Rows a quarter second apart; a pass takes 12 s.
constexpr double kBowKnotRowSeparation = 0.25;
constexpr float kBowKnotPassSpeed = static_cast<float>(1.0 / 12.0);
// Chickens' body frames 32, 40, 48 by flight; armoured ones 16, 24, 32.
constexpr int32_t kBowKnotBodyFrame = 32;
constexpr int32_t kBowKnotMetalBodyFrame = 16;
constexpr int32_t kBowKnotFrameStep = 8;
// Birds face their way along the path.
constexpr int32_t kBowKnotFaceTheWay = 1;

}  // namespace

WaveBowKnot::WaveBowKnot() : WaveScript(TEXT_WAVEBOWKNOT, 0, true) {}

void WaveBowKnot::local_showIntro() {
    Wave::local_showIntro();
    zoom = isLaterForm() ? kBowKnotLaterZoom : 1.0f;
}

GroupFirstN* WaveBowKnot::makeFlightQueue(OqaBase* enemies) {
    return createInOrder(new GroupFirstN(), enemies,
                         [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
}

HelperBezierPath* WaveBowKnot::makePath(OqaBase* helpers, const Vector* knots, int32_t knotCount) {
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), helpers,
                                           [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); });
    if (!path) return nullptr;
    for (int32_t i = 0; i + 1 < 2 * knotCount; i += 2) HelperBezierPathAddKnotRPC::send(path, knots[i], knots[i + 1]);
    return path;
}

bool WaveBowKnot::flyPass(EnemyGroup* row, Enemy* bird, HelperBezierPath* path, float from, float to, float speed) {
    EnemyGroupAddMemberRPC::send(row, bird);
    Navigator* navigator = bird->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kBowKnotFaceTheWay);
    NavFollowPath* pass = createInOrder(new NavFollowPath(), nullptr, [&](NavFollowPath* c) {
        NavFollowPathConstructRPC::send(c, path, from, to, PASS_CURVE, speed, true);
    });
    if (!pass) return false;
    NavigatorAppendCommandRPC::send(navigator, pass);
    return appendKill(navigator) != nullptr;
}

void WaveBowKnot::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // The edges' reach in double precision, stored as float.
    const float edgeX = static_cast<float>(EDGE_REACH_X * halfWidth);
    const float edgeY = static_cast<float>(EDGE_REACH_Y * halfHeight);
    // Six paths fanning out: in beyond the left edge, over the centre line,
    // out beyond the right edge.
    HelperBezierPath* paths[PATHS] = {};
    for (int32_t j = 0; j < PATHS; ++j) {
        const float f = static_cast<float>(j) / 5.0f;
        const Vector knots[] = {
            Vector(-edgeX, -edgeY * f, 0.0f),
            Vector(0.0f, KNOT_CONTROL, 0.0f),
            Vector(0.0f, static_cast<float>(kBowKnotCentreRise * halfHeight) * f, 0.0f),
            Vector(kBowKnotCentreControlX, KNOT_CONTROL, 0.0f),
            Vector(edgeX, edgeY * (1.0f - f), 0.0f),
            Vector(0.0f, KNOT_CONTROL, 0.0f),
        };
        if (!(paths[j] = makePath(helpers, knots, 3))) return;
    }
    GroupFirstN* queue = makeFlightQueue(enemies);
    if (!queue) return;
    for (int32_t k = 0; k < FLIGHTS; ++k)
        if (!buildFlight(queue, paths, k)) return;
}

bool WaveBowKnot::buildFlight(GroupFirstN* queue, HelperBezierPath* const* paths, int32_t k) {
    const bool bLater = isLaterForm();
    // Rows one at a time, the first at once.
    GroupDelay* flight = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kBowKnotRowSeparation, kBowKnotRowSeparation, 1, false);
    });
    if (!flight) return false;
    GroupFirstNAddMemberRPC::send(queue, flight);
    // The flight's sign: the later form turns the middle flight round.
    const int32_t s = bLater && k == 1 ? 1 : -1;
    for (int32_t i = 0; i < ROWS; ++i) {
        EnemyGroup* row = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!row) return false;
        GroupDelayAddMemberRPC::send(flight, row);
        // Even rows take the even paths, odd rows the odd ones.
        for (int32_t j = i % 2; j < PATHS; j += 2) {
            Enemy* bird = nullptr;
            if ((k + j) % 2 != 0) {
                const int32_t frame = kBowKnotBodyFrame + kBowKnotFrameStep * k;
                bird = createZigZagRazizor(frame);
            } else if (bLater) {
                const int32_t frame = kBowKnotMetalBodyFrame + kBowKnotFrameStep * k;
                bird = createMetalRazizor(frame);
            } else {
                bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
            }
            if (!bird) return false;
            // Left to right where the column's sign agrees with the flight's.
            const int32_t c = !bLater && j % 2 != 0 ? 1 : -1;
            const bool bLeftToRight = c * s > 0;
            const float from = bLeftToRight ? 0.0f : 1.0f;
            if (!flyPass(row, bird, paths[j], from, 1.0f - from, kBowKnotPassSpeed)) return false;
        }
    }
    return true;
}
