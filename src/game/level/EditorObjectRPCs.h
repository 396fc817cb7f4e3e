#pragma once
// The remote calls of EditorObject.
#include "engine/core/rpc/RPCRecord.h"
#include "game/level/EditorObject.h"

// The construct call on every peer; its handler asserts a level is edited.
OQA_RPC(EditorObjectConstructRPC, EditorObject, local_construct, 0x04a77e06, RPC::RUNS_EVERYWHERE | RPC::ONCE);
