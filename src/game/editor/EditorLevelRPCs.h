/*
 * Declares the two level-building methods as remote calls, each under its own fixed number.
 */
#pragma once
// The remote calls of EditorLevel.
#include "engine/core/rpc/RPCRecord.h"
#include "game/editor/EditorLevel.h"

OQA_RPC(BuildLevelStructureRPC, EditorLevel, local_buildLevelStructure, 0x0390b7c7, RPC::RUNS_EVERYWHERE);
OQA_RPC(CreateDefaultObjectsRPC, EditorLevel, local_createDefaultObjects, 0x9f4a1385, RPC::RUNS_EVERYWHERE);
