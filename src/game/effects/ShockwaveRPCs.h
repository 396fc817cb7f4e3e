#pragma once
// The remote calls of Shockwave. Radii, rates and points must be finite
// (half floats); a hit names a collision circle.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/effects/Shockwave.h"
#include "game/framework/CollisionCircle.h"
#include "game/player/PlayerInfo.h"

namespace shockwave {
// Any finite value a half float carries.
using FiniteHalf = FloatIn<-65504.0f, 65504.0f>;
using FiniteHalfDouble = FloatIn<-65504.0f, 65504.0f, double>;
}  // namespace shockwave

// Owner, position (x, y), radius, damage at the centre and at the edge, damage type, rate.
OQA_RPC(ShockwaveConstructRPC, Shockwave, local_construct, 0x94123f93, RPC::RUNS_EVERYWHERE, PlayerInfo*,
        shockwave::FiniteHalf, shockwave::FiniteHalf, shockwave::FiniteHalf, int32_t, int32_t, int32_t,
        shockwave::FiniteHalfDouble);
// Circle, damage, hit point (x, y).
OQA_RPC(ShockwaveHitRPC, Shockwave, local_hit, 0xe624d386, RPC::RUNS_EVERYWHERE, CollisionCircle*, int32_t,
        shockwave::FiniteHalf, shockwave::FiniteHalf);
