#pragma once
// The remote calls of OutletContinuous, registered under the hash of
// "RPC_OutletContinuous_" + the sender's name; all but the shot's count run
// on every peer.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/OutletContinuous.h"

// Owner, offset (x and y as halves, z 0), angle offset and cone width
// (halves), damage (a signed varint) and power (a half).
OQA_RPC_NAMED(OutletContinuousConstructRPC, OutletContinuous, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector,
              float, float, int32_t, float);
// The target circle, or none; any other object is refused.
OQA_RPC_NAMED(OutletContinuousSetLockedTargetRPC, OutletContinuous, setLockedTarget, RPC::RUNS_EVERYWHERE,
              CollisionCircle*);
OQA_RPC_NAMED(OutletContinuousSetFiringRPC, OutletContinuous, setFiring, RPC::RUNS_EVERYWHERE, bool);
// A server shot, for the clients' count.
OQA_RPC_NAMED(OutletContinuousCountShotRPC, OutletContinuous, countShot, RPC::RUNS_ON_CLIENTS);
