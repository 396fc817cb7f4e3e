#pragma once
// The remote calls of KeyGlow; each runs on the server and every client.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/KeyGlow.h"

OQA_RPC(KeyGlowConstructRPC, KeyGlow, local_construct, hashClassName(L"RPC_KeyGlow_construct"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, float);
// Its own record for the state-change handler it overrides; GameObject's
// record reaches the same handler.
OQA_RPC(KeyGlowOnStateChangeRPC, KeyGlow, local_onStateChange, hashClassName(L"RPC_KeyGlow_onStateChange"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
