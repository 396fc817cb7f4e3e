#pragma once
// The remote calls of the terrain decoration; each runs on every peer.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/level/EditorTerrain.h"
#include "game/scenery/QuadResourceArg.h"
#include "game/scenery/SceneryTerrainDeco.h"

// construct: terrain, picture (its resource name), columns, flags.
OQA_RPC(SceneryTerrainDecoConstructRPC, SceneryTerrainDeco, local_construct, 0x33e47771, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        EditorTerrain*, QuadResourceArg, int32_t, int32_t);
