#pragma once
// The remote calls of HelperCollisionCircle.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/level/HelperCollisionCircle.h"

// uid is the editor circle's editorObjectUID.
OQA_RPC(HelperCollisionCircleConstructRPC, HelperCollisionCircle, local_construct, 0x0565ab26u, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        int32_t);
