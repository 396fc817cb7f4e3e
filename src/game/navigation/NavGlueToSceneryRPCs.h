#pragma once
// The remote calls of NavGlueToScenery.
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavGlueToScenery.h"

OQA_RPC(NavGlueToSceneryConstructRPC, NavGlueToScenery, local_construct, 0xb7b2b456, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);
