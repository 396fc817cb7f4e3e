#pragma once
// The remote calls of Shockwave. Radii, rates and points travel as half
// floats (a code past the format's range is refused); a hit names a
// collision circle.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/effects/Shockwave.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"


// Owner, position (x, y), radius, damage at the centre and at the edge, damage type, rate.
OQA_RPC(ShockwaveConstructRPC, Shockwave, local_construct, 0x94123f93, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*,
        float, float, float, int32_t, int32_t, int32_t,
        double);
// Circle, damage, hit point (x, y).
OQA_RPC(ShockwaveHitRPC, Shockwave, local_hit, 0xe624d386, RPC::RUNS_EVERYWHERE, CollisionCircle*, int32_t,
        float, float);
