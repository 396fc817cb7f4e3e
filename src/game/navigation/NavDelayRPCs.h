#pragma once
// The remote calls of NavDelay.
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavDelay.h"

OQA_RPC(NavDelayConstructRPC, NavDelay, local_construct, 0xe3998b3c, RPC::RUNS_EVERYWHERE | RPC::ONCE, double);
