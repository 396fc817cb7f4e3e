/*
 * Builds the wave in one pass: the play field is reduced to a Row, and that Row fixes both where
 * the turrets stop and where the lanes bend, so the two stay aligned at any field size. The paths
 * come before the flights because each chick's NavFollowPath takes a pointer to one of them, and
 * all flights reuse the same four. Below the queue hang group, stream and chick, each chick with a
 * route of its own. A null from createInOrder ends the build at once, and nothing already made is
 * taken back.
 */
#include "game/wavescripts/Wave3ChaingunWeave.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave3ChaingunWeave, CLASSID_WAVE3CHAINGUNWEAVE)
OQA_WAVE_CREATE_RECORD(Wave3ChaingunWeave, 0x2bcc28d5);

namespace {

// The turret row at 0.35 half heights; the outer turrets 0.666 half widths
// out. They start 1.3 half heights up and drop 100 units a second, slowing.
constexpr double kWeaveRowHeight = 0.35;
constexpr double kWeaveTurretReach = 0.666;
constexpr double kWeaveTurretStart = 1.3;
// In units per second because the drop passes false to NavGotoPointConstructRPC, so the distance
// grows with the field: at a half height of 300 a turret falls 285 units, from 390 to 105.
constexpr float kWeaveDropSpeed = 100.0f;
constexpr int32_t kWeaveDropEasing = 3;
// Bursts of 2 eggs 0.1 s apart, 3 s of aiming; turret i first aims at i + 1 s.
constexpr int32_t kWeaveBurst = 2;
constexpr double kWeaveAcquireDelay = 3.0;
constexpr double kWeaveShotSpacing = 0.1;
// The lanes pass 0.25 half heights from the turrets, the outer one 50 further;
// the ends 1.1 half widths out with 50-unit arms, the inner knots 100.
constexpr double kWeaveLaneOffset = 0.25;
constexpr double kWeaveLaneStep = 50.0;
constexpr double kWeaveEndReach = 1.1;
constexpr float kWeaveEndArm = 50.0f;
constexpr float kWeaveKnotArm = 100.0f;
// Streams start m x 0.15 + d x 1.5 s into the flight, chicks 0.3 s apart;
// a pass takes 4 s at a steady pace.
constexpr double kWeaveLaneDelay = 0.15;
// One side is out before the other begins: the four streams start at 0, 0.15, 1.5 and 1.65 s, and
// the last chick of side 0 leaves at 0.15 + 3 x 0.3 = 1.05 s. Within a side the 0.15 s shift puts
// one lane's chicks midway between the other's.
constexpr double kWeaveSideDelay = 1.5;
constexpr double kWeaveChickSpacing = 0.3;
constexpr int32_t kWeavePassEasing = 1;
constexpr float kWeavePassSpeed = 0.25f;

}  // namespace

Wave3ChaingunWeave::Wave3ChaingunWeave() : WaveScript(TEXT_WAVE3CHAINGUNWEAVE, 0, true) {}

void Wave3ChaingunWeave::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    Row row;
    // Positions are scaled from these half extents around the origin, so the layout counts on a
    // play field centred on (0, 0).
    row.halfWidth = (bounds.right - bounds.left) * 0.5f;
    row.halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    row.y = scaled(row.halfHeight, kWeaveRowHeight);
    const float left = scaled(row.halfWidth, -kWeaveTurretReach);
    const float right = scaled(row.halfWidth, kWeaveTurretReach);
    for (int32_t i = 0; i < TURRETS; ++i) {
        // i * 0.5 runs 0, 0.5, 1; with a half width of 400 the turrets stand at -266.4, 0 and
        // 266.4. The factor is tied to TURRETS being 3, as are the three x entries read in
        // buildPath.
        row.x[i] = static_cast<float>(left + (right - left) * (i * 0.5));
        if (!buildTurret(enemies, row, i)) return;
    }
    HelperBezierPath* paths[PATHS] = {};
    for (int32_t d = 0; d < 2; ++d)
        for (int32_t m = 0; m < 2; ++m)
            if (!(paths[2 * d + m] = buildPath(helpers, row, d, m))) return;
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t w = 0; w < FLIGHTS; ++w)
        if (!buildFlight(queue, paths, w)) return;
}

Chaingun* Wave3ChaingunWeave::buildTurret(OqaBase* enemies, const Row& row, int32_t i) {
    const double firstAim = i + 1;
    Chaingun* turret = createInOrder<Chaingun>(new Chaingun(), enemies, [firstAim](Chaingun* c) {
        c->construct(kWeaveBurst, firstAim, kWeaveAcquireDelay, kWeaveShotSpacing, -HALF_PI);
    });
    if (!turret) return nullptr;
    Navigator* navigator = turret->navigator.get();
    // The jump uses the x the turret will keep, so the drop queued below is a straight vertical
    // fall.
    NavigatorJumpToRPC::send(navigator, Vector(row.x[i], scaled(row.halfHeight, kWeaveTurretStart), 0.0f), -HALF_PI,
                             nullptr);
    const Vector place(row.x[i], row.y, 0.0f);
    NavGotoPoint* drop = createInOrder<NavGotoPoint>(
        new NavGotoPoint(), nullptr,
        [&place](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, kWeaveDropSpeed, false, place); },
        [](NavGotoPoint* c) { NavMoveSetCurveEasingRPC::send(c, kWeaveDropEasing); });
    if (!drop) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drop);
    return turret;
}

HelperBezierPath* Wave3ChaingunWeave::buildPath(OqaBase* helpers, const Row& row, int32_t d, int32_t m) {
    const float s = static_cast<float>(2 * d - 1);
    // s is -1 for side 0 and +1 for side 1. With a half height of 300 the lanes lie 75 and 125
    // from the row, so side 0 gets o = -75 and -125: below turret 0, above turret 1, below turret
    // 2. Side 1 is the mirror image.
    const float o = s * static_cast<float>(kWeaveLaneOffset * row.halfHeight + kWeaveLaneStep * m);
    const float end = scaled(row.halfWidth, kWeaveEndReach);
    // The zero lap rate leaves the path at rest; the chicks move along it through their own
    // NavFollowPath.
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), helpers, [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f);
    });
    if (!path) return nullptr;
    // In level with the turrets, past turret 0, 1 and 2 on alternate sides, out.
    HelperBezierPathAddKnotRPC::send(path, Vector(-end, row.y, 0.0f), Vector(kWeaveEndArm, kWeaveEndArm * s, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(row.x[0], row.y + o, 0.0f), Vector(kWeaveKnotArm, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(row.x[1], row.y - o, 0.0f), Vector(kWeaveKnotArm, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(row.x[2], row.y + o, 0.0f), Vector(kWeaveKnotArm, 0.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(path, Vector(end, row.y, 0.0f), Vector(kWeaveEndArm, -kWeaveEndArm * s, 0.0f));
    return path;
}

bool Wave3ChaingunWeave::buildFlight(GroupFirstN* queue, HelperBezierPath* const* paths, int32_t w) {
    EnemyGroup* flight = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!flight) return false;
    GroupFirstNAddMemberRPC::send(queue, flight);
    const bool bBackwards = w % 2 != 0;
    for (int32_t d = 0; d < 2; ++d)
        for (int32_t m = 0; m < 2; ++m) {
            const double start = m * kWeaveLaneDelay + d * kWeaveSideDelay;
            // Minimum and maximum separation are the same value, so the gap is a constant 0.3 s
            // with nothing random in it.
            GroupDelay* stream = createInOrder(new GroupDelay(), nullptr, [start](GroupDelay* g) {
                GroupDelayConstructRPC::send(g, start, kWeaveChickSpacing, kWeaveChickSpacing, 1, false);
            });
            if (!stream) return false;
            EnemyGroupAddMemberRPC::send(flight, stream);
            HelperBezierPath* path = paths[2 * d + m];
            for (int32_t c = 0; c < CHICKS_PER_STREAM; ++c) {
                Chick* chick = createInOrder(new Chick(), nullptr, [](Chick* k) { ChickConstructRPC::send(k); });
                if (!chick) return false;
                GroupDelayAddMemberRPC::send(stream, chick);
                // Forwards runs 0 to 1, backwards 1 to 0, over the same path object. At 0.25 of
                // the path per second the last chick of a flight, released at 1.65 + 0.9 = 2.55 s,
                // is through at 6.55 s.
                const float from = bBackwards ? 1.0f : 0.0f;
                NavFollowPath* pass = createInOrder<NavFollowPath>(
                    new NavFollowPath(), nullptr,
                    [&](NavFollowPath* f) {
                        NavFollowPathConstructRPC::send(f, path, from, 1.0f - from, kWeavePassEasing, kWeavePassSpeed,
                                                        true);
                    },
                    // Backwards the chick turns round to face its way.
                    [bBackwards](NavFollowPath* f) {
                        if (bBackwards) NavFollowPathSetReverseFacingRPC::send(f, true);
                    });
                if (!pass) return false;
                Navigator* navigator = chick->navigator.get();
                NavigatorAppendCommandRPC::send(navigator, pass);
                // Appended after the pass, so it is reached only once the chick has flown the lane
                // to its end.
                if (!appendKill(navigator)) return false;
            }
        }
    return true;
}
