#pragma once
// The remote calls of AddonRing.
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/AddonRing.h"
#include "game/framework/PlayerInfo.h"

// The owner and the duration in seconds.
OQA_RPC_NAMED(AddonRingConstructRPC, AddonRing, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, double);
