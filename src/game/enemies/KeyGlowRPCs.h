#pragma once
// The remote calls of KeyGlow; each runs on the server and every client.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/KeyGlow.h"

OQA_RPC_NAMED(KeyGlowConstructRPC, KeyGlow, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);
// Its own record for the state-change handler it overrides; GameObject's
// record reaches the same handler.
OQA_RPC_NAMED(KeyGlowOnStateChangeRPC, KeyGlow, onStateChange, RPC::RUNS_EVERYWHERE);
