#pragma once
// The construct calls of the concrete barriers, each the class's own record
// under the hash of "RPC_<class>_construct"; the other calls are the bases'.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/BarrierSphere.h"

OQA_RPC_NAMED(Barrier5A1ConstructRPC, Barrier5A1, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_NAMED(Barrier5A2ConstructRPC, Barrier5A2, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_NAMED(Barrier5A3ConstructRPC, Barrier5A3, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_NAMED(Barrier5B1ConstructRPC, Barrier5B1, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_NAMED(Barrier5B2ConstructRPC, Barrier5B2, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_NAMED(BarrierSphereConstructRPC, BarrierSphere, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float,
              float);
