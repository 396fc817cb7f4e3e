/*
 * Registers the grid command's construct call, whose arguments are the grid, both knot indices and
 * the coordinate choice.
 */
#pragma once
// The remote calls of NavGlueToGrid.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGlueToGrid.h"

OQA_RPC(NavGlueToGridConstructRPC, NavGlueToGrid, local_construct, 0x7ab64ec3, RPC::RUNS_EVERYWHERE | RPC::ONCE, HelperGrid*,
        int32_t, int32_t, bool);
