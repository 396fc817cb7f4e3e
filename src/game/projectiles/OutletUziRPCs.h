#pragma once
// The remote calls of OutletUzi, registered under the hash of
// "RPC_OutletUzi_" + the sender's name.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/OutletUzi.h"

// Owner, offset (x and y as halves, z 0), angle offset and spread (halves).
OQA_RPC_NAMED(OutletUziConstructRPC, OutletUzi, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float, float);
// The ray's start and end (x and y as halves, z 0).
OQA_RPC_NAMED(OutletUziCreateUziEffectRPC, OutletUzi, createUziEffect, RPC::RUNS_ON_CLIENTS, Vector, Vector);
