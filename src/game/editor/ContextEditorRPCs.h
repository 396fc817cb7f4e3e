#pragma once
// The remote calls of ContextEditor.
#include "engine/core/rpc/RPCRecord.h"
#include "game/editor/ContextEditor.h"

OQA_RPC(ShowClassConstructorsRPC, ContextEditor, showClassConstructors, 0x378fed7a, RPC::RUNS_EVERYWHERE);
