#pragma once
// The remote calls of SceneryBendingQuad.
#include "engine/core/rpc/RPCRecord.h"
#include "game/scenery/QuadResourceArg.h"
#include "game/scenery/SceneryBendingQuad.h"

// construct: the picture as its resource name.
OQA_RPC(SceneryBendingQuadConstructRPC, SceneryBendingQuad, local_construct, 0x13f5ee64, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        QuadResourceArg);
