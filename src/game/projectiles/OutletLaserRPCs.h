#pragma once
// The remote calls of OutletLaser, registered under the hash of
// "RPC_OutletLaser_" + the sender's name.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/OutletLaser.h"

// Owner, offset (x and y as halves, z 0) and angle offset (a half).
OQA_RPC_NAMED(OutletLaserConstructRPC, OutletLaser, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float);
// Hit, length and impact angle, as a bit and two halves.
OQA_RPC_NAMED(OutletLaserCreateLaserEffectRPC, OutletLaser, createLaserEffect, RPC::RUNS_ON_CLIENTS, bool, float,
              float);
