#include "game/wavescripts/WaveSurfing.h"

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
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSurfing, CLASSID_WAVESURFING)
OQA_WAVE_INTRO_RECORD(WaveSurfing, 0x4a0fc202);
OQA_WAVE_CREATE_RECORD(WaveSurfing, 0x2d00c25b);

namespace {

// The danger rings: 0.8 half-widths either side of the centre, radius 100.
constexpr double kSurfingRingOffset = 0.8;
constexpr float kSurfingRingRadius = 100.0f;
// Path ends 1.1 half-widths out and 1.15 t half-heights down; the crest
// 0.75 t half-heights up, with t = i / 4.
constexpr double kSurfingEndX = 1.1;
constexpr double kSurfingEndDrop = 1.15;
constexpr double kSurfingCrest = 0.75;
constexpr float kSurfingPathStep = 0.25f;
constexpr float kSurfingTangent = 200.0f;
// One row out every 0.35 s.
constexpr double kSurfingRowSeparation = 0.35;
// A ride: fast at both ends, slow over the crest, the whole path in 6 s.
constexpr int32_t kSurfingSurge = 11;
constexpr float kSurfingRideRate = 1.0f / 6.0f;
// Facing angle -0.5 cos(heading).
constexpr int32_t kSurfingOrientation = 1;
// Each set's chickens eight body frames back from the set before.
constexpr int32_t kSurfingFrameStep = -8;

}  // namespace

WaveSurfing::WaveSurfing() : WaveScript(TEXT_WAVESURFING, 0, true) {}

void WaveSurfing::local_showIntro() {
    Wave::local_showIntro();
    // Without a game there is no field to mark.
    if (!PlayField::getCurrent()) return;
    // At the field's width as it is now, before the controller takes this
    // wave's zoom, scaled by that zoom.
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const double k = zoom;
    const Vector left(static_cast<float>(halfWidth * -kSurfingRingOffset * k), 0.0f, 0.0f);
    const Vector right(static_cast<float>(halfWidth * kSurfingRingOffset * k), 0.0f, 0.0f);
    WaveShowZoneMarkerRPC::send(this, left, kSurfingRingRadius, false);
    WaveShowZoneMarkerRPC::send(this, right, kSurfingRingRadius, false);
}

void WaveSurfing::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    Paths paths = {};
    for (int32_t i = 0; i < PATHS; ++i)
        if (!(paths[i] = buildPath(i, halfWidth, halfHeight))) return;
    // One set out at a time.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t set = 0; set < SETS; ++set)
        if (!buildSet(queue, set, paths)) return;
}

HelperBezierPath* WaveSurfing::buildPath(int32_t i, float halfWidth, float halfHeight) {
    const float t = kSurfingPathStep * static_cast<float>(i);
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), layer(LAYER_WAVE_HELPERS), [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f);
    });
    if (!path) return nullptr;
    // The knots once the path is in its layer: leaving upwards beyond the
    // left edge, level over the crest, arriving downwards beyond the right.
    const float endX = static_cast<float>(halfWidth * kSurfingEndX);
    const float endY = static_cast<float>(-(halfHeight * kSurfingEndDrop) * t);
    const float crestY = static_cast<float>(halfHeight * kSurfingCrest * t);
    HelperBezierPathAddKnotRPC::send(path, Vector(-endX, endY, 0.0f), Vector(0.0f, kSurfingTangent, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(0.0f, crestY, 0.0f), Vector(kSurfingTangent, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(endX, endY, 0.0f), Vector(0.0f, -kSurfingTangent, 0.0f));
    return path;
}

bool WaveSurfing::buildSet(GroupFirstN* queue, int32_t set, const Paths& paths) {
    // One row per release, the first at once.
    GroupDelay* rows = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kSurfingRowSeparation, kSurfingRowSeparation, 1, false);
    });
    if (!rows) return false;
    GroupFirstNAddMemberRPC::send(queue, rows);
    for (int32_t q = 0; q < ROWS; ++q) {
        EnemyGroup* row = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!row) return false;
        GroupDelayAddMemberRPC::send(rows, row);
        // Even rows on the even paths, odd rows on the odd ones.
        for (int32_t j = 0; j < PATHS; ++j)
            if ((q + j) % 2 == 0 && !buildRider(row, set, j, paths[j])) return false;
    }
    return true;
}

bool WaveSurfing::buildRider(EnemyGroup* row, int32_t set, int32_t j, HelperBezierPath* path) {
    // Chickens on the even paths, chicks on the odd ones.
    Enemy* rider = nullptr;
    if (j % 2 == 0) {
        const int32_t frame = kSurfingFrameStep * set;
        rider = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [frame](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    } else {
        rider = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
    if (!rider) return false;
    EnemyGroupAddMemberRPC::send(row, rider);
    Navigator* navigator = rider->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kSurfingOrientation);
    // Odd sets ride from the right end back to the left, facing their way.
    const bool bBackwards = set % 2 == 1;
    NavFollowPath* ride = createInOrder<NavFollowPath>(
        new NavFollowPath(), nullptr,
        [path, bBackwards](NavFollowPath* c) {
            NavFollowPathConstructRPC::send(c, path, bBackwards ? 1.0f : 0.0f, bBackwards ? 0.0f : 1.0f,
                                            kSurfingSurge, kSurfingRideRate, true);
        },
        [bBackwards](NavFollowPath* c) {
            if (bBackwards) NavFollowPathSetReverseFacingRPC::send(c, true);
        });
    if (!ride) return false;
    NavigatorAppendCommandRPC::send(navigator, ride);
    return appendKill(navigator) != nullptr;
}
