#pragma once
// The remote calls of OverlayStack.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/overlays/OverlayStack.h"

OQA_RPC(SetStoryRPC, OverlayStack, local_setStory, 0xe78c9a80, RPC::RUNS_EVERYWHERE, int32_t);
