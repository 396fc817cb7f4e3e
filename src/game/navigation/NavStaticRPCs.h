#pragma once
// The remote calls of NavStatic.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavStatic.h"

OQA_RPC(NavStaticConstructRPC, NavStatic, local_construct, 0xe0cc9575, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float);
