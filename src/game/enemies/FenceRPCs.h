#pragma once
// The remote calls of Fence; registered under the hash of "RPC_Fence_" +
// the sender's name. The state-change record is the fence's own for the
// hook it overrides; GameObject's record is the one sent.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Fence.h"
#include "game/framework/GameObject.h"

OQA_RPC_NAMED(FenceConstructRPC, Fence, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, Enemy*, float, double, double,
              double, float);
OQA_RPC_NAMED(FenceOnDeathRPC, Fence, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(FenceOnStateChangeRPC, Fence, onStateChange, RPC::RUNS_EVERYWHERE);
