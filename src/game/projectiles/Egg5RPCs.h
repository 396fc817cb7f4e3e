#pragma once
// The remote calls of Egg5: the construct call runs on the server and every
// client, the break only on the clients.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/Egg5.h"

OQA_RPC_NAMED(Egg5ConstructRPC, Egg5, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, bool, Vector, float, float, float, float);
OQA_RPC_NAMED(Egg5BreakEggRPC, Egg5, breakEgg, RPC::RUNS_ON_CLIENTS);
