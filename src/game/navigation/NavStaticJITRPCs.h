#pragma once
// The remote call of NavStaticJIT; it runs its handler on every peer.
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavStaticJIT.h"

OQA_RPC(NavStaticJITConstructRPC, NavStaticJIT, local_construct, 0x29e8c51c, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float);
