#pragma once
// The remote calls of SuperMissile.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/SuperMissile.h"
#include "game/framework/PlayerInfo.h"

// The owner and the position (x and y as halves, z 0).
OQA_RPC_NAMED(SuperMissileConstructRPC, SuperMissile, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector);
OQA_RPC_NAMED(SuperMissileExplodeRPC, SuperMissile, explode, RPC::RUNS_EVERYWHERE);
