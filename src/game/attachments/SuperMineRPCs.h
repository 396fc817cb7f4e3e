#pragma once
// The remote calls of SuperMine.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/SuperMine.h"
#include "game/framework/PlayerInfo.h"

// The owner and the position (x and y as halves, z 0).
OQA_RPC_NAMED(SuperMineConstructRPC, SuperMine, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector);
OQA_RPC_NAMED(SuperMineDetonateRPC, SuperMine, detonate, RPC::RUNS_EVERYWHERE);
