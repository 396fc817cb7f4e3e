#pragma once
// The remote calls of CornFirework, registered under the hash of
// "RPC_CornFirework_" + the sender's name. The death and state-change
// records are the firework's own for the handlers it overrides; Enemy's and
// GameObject's records are the ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/CornFirework.h"
#include "game/framework/GameObject.h"

// scale, aim point, burst size.
OQA_RPC(CornFireworkConstructRPC, CornFirework, local_construct, OQA_RPC_NAME_ID(CornFirework, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, float, Vector, float);
OQA_RPC_NAMED(CornFireworkExplodeRPC, CornFirework, explode, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(CornFireworkOnDeathRPC, CornFirework, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(CornFireworkOnStateChangeRPC, CornFirework, onStateChange, RPC::RUNS_EVERYWHERE);
