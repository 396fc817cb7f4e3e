#pragma once
// The remote calls of EditorLevel.
#include "engine/core/rpc/RPCRecord.h"
#include "game/level/EditorLevel.h"

// Creates the lists, the four layers (scaling 0.5, 1, 1, 2) and the
// editor as children, on every peer.
OQA_RPC(BuildLevelStructureRPC, EditorLevel, local_buildLevelStructure, 0x0390b7c7, RPC::RUNS_EVERYWHERE);
// The default content of a new level; only while editing.
OQA_RPC(CreateDefaultObjectsRPC, EditorLevel, local_createDefaultObjects, 0x9f4a1385, RPC::RUNS_EVERYWHERE);
