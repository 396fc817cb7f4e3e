#include "game/wavescripts/WaveSplitCurtains.h"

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
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSplitCurtains, CLASSID_WAVESPLITCURTAINS)
OQA_WAVE_INTRO_RECORD(WaveSplitCurtains, 0x6890c6f9);
OQA_WAVE_CREATE_RECORD(WaveSplitCurtains, 0xfc5412b2);

namespace {

// The later form's field zoom.
constexpr float kSplitCurtainsWideZoom = 1.25f;
// End angles: -pi/4 and then 3 pi/40 further per path, in single precision.
constexpr float kSplitCurtainsFirstAngle = -0.7853982f;
constexpr float kSplitCurtainsAngleSpread = 1.1780972f;
// The paths end this many half-widths out; their tangents are 200 long.
constexpr double kSplitCurtainsReach = 1.2;
constexpr float kSplitCurtainsTangent = 200.0f;
// Start x of path j: (0.025 + 0.05 j) half-widths from the centre.
constexpr double kSplitCurtainsStartX = 0.025;
constexpr double kSplitCurtainsStartStep = 0.05;
// One row out every 0.5 s.
constexpr double kSplitCurtainsRowSeparation = 0.5;
// A ride: linear easing, the whole path in 12 s.
constexpr int32_t kSplitCurtainsLinear = 1;
constexpr float kSplitCurtainsRideRate = 1.0f / 12.0f;
// Facing angle -0.5 cos(heading).
constexpr int32_t kSplitCurtainsOrientation = 1;
// The later form's bodies: frame 12 of the pilot and armoured pictures,
// under the pilot's helmet and the fourth face.
constexpr int32_t kSplitCurtainsLaterBodyFrame = 12;

EnemyGroup* makeSplitCurtainsRow() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveSplitCurtains::WaveSplitCurtains() : WaveScript(TEXT_WAVESPLITCURTAINS, 0, true) {}

void WaveSplitCurtains::local_showIntro() {
    Wave::local_showIntro();
    zoom = isLaterForm() ? kSplitCurtainsWideZoom : 1.0f;
}

void WaveSplitCurtains::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    // The twelve paths, the right side's first.
    Paths paths = {};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t j = 0; j < PATHS_PER_SIDE; ++j)
            if (!(paths[side][j] = buildPath(side, j, halfWidth))) return;
    // One act out at a time.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t act = 0; act < ACTS; ++act)
        if (!buildAct(queue, act, paths)) return;
}

HelperBezierPath* WaveSplitCurtains::buildPath(int32_t side, int32_t j, float halfWidth) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    const float angle = (static_cast<float>(j) / 5.0f) * kSplitCurtainsAngleSpread + kSplitCurtainsFirstAngle;
    const float reach = static_cast<float>(halfWidth * kSplitCurtainsReach);
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), layer(LAYER_WAVE_HELPERS), [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f);
    });
    if (!path) return nullptr;
    // The knots once the path is in its layer: on the centre line heading
    // down, then out at the end angle heading straight away from the centre.
    const float startX = static_cast<float>(sign * (kSplitCurtainsStartX + kSplitCurtainsStartStep * j) * halfWidth);
    HelperBezierPathAddKnotRPC::send(path, Vector(startX, 0.0f, 0.0f), Vector(0.0f, -kSplitCurtainsTangent, 0.0f));
    const float c = std::cos(angle), s = std::sin(angle);
    HelperBezierPathAddKnotRPC::send(path, Vector(sign * reach * c, reach * s, 0.0f),
                                     Vector(sign * kSplitCurtainsTangent * c, kSplitCurtainsTangent * s, 0.0f));
    return path;
}

bool WaveSplitCurtains::buildAct(GroupFirstN* queue, int32_t act, const Paths& paths) {
    // One row per release, the first at once.
    GroupDelay* rows = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kSplitCurtainsRowSeparation, kSplitCurtainsRowSeparation, 1, false);
    });
    if (!rows) return false;
    GroupFirstNAddMemberRPC::send(queue, rows);
    for (int32_t q = 0; q < ROWS; ++q) {
        EnemyGroup* row = makeSplitCurtainsRow();
        if (!row) return false;
        GroupDelayAddMemberRPC::send(rows, row);
        // A checkerboard: every other path, shifted by one from row to row.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t j = 0; j < PATHS_PER_SIDE; ++j)
                if ((q + j) % 2 == 0 && !buildBird(row, act, q, side, j, paths)) return false;
    }
    return true;
}

bool WaveSplitCurtains::buildBird(EnemyGroup* row, int32_t act, int32_t q, int32_t side, int32_t j,
                                  const Paths& paths) {
    // Kind A in act 0 and on act 1's even paths, kind B elsewhere.
    const bool bKindA = act == 0 || (act == 1 && j % 2 == 0);
    // Grey by row for the first form's chickens, by path for the later form.
    const float rowBrightness = 1.0f + (static_cast<float>(q) / -7.0f) * 0.4f;
    const float pathBrightness = (static_cast<float>(j) / -5.0f) * 0.5f + 1.0f;
    const int32_t frame = act * j;
    Enemy* bird = nullptr;
    if (!isLaterForm() && bKindA) {
        bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    } else if (!isLaterForm()) {
        bird = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [&](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                RazizorSetBrightnessRPC::send(r, rowBrightness);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    } else {
        Razizor* made = bKindA ? static_cast<Razizor*>(new RazizorPilot()) : new RazizorMetal();
        const int32_t style = bKindA ? Razizor::BODY_PILOT : Razizor::BODY_METAL;
        const int32_t face = bKindA ? Razizor::FACE_PILOT_HELMET : Razizor::FACE_FOURTH;
        bird = createInOrder<Razizor>(
            made, nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [&](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, style, kSplitCurtainsLaterBodyFrame);
                RazizorSetFaceSkinRPC::send(r, face);
                RazizorSetBrightnessRPC::send(r, pathBrightness);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    }
    if (!bird) return false;
    EnemyGroupAddMemberRPC::send(row, bird);
    Navigator* navigator = bird->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kSplitCurtainsOrientation);
    // The whole path at an even pace, then gone without a death.
    HelperBezierPath* path = paths[side][j];
    NavFollowPath* ride = createInOrder(new NavFollowPath(), nullptr, [path](NavFollowPath* c) {
        NavFollowPathConstructRPC::send(c, path, 0.0f, 1.0f, kSplitCurtainsLinear, kSplitCurtainsRideRate, true);
    });
    if (!ride) return false;
    NavigatorAppendCommandRPC::send(navigator, ride);
    return appendKill(navigator) != nullptr;
}
