/*
 * Binds two record types to EditorTerrain's handlers: construction sends no arguments, resizing
 * sends the column count, then the width.
 */
#pragma once
// The remote calls of EditorTerrain.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/level/EditorTerrain.h"

OQA_RPC(TerrainConstructRPC, EditorTerrain, local_construct, 0xb35ec0e4, RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC(ResizeTerrainRPC, EditorTerrain, local_resizeTerrain, 0xd869aa66, RPC::RUNS_EVERYWHERE, int32_t, int32_t);
