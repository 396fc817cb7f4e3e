#pragma once
// The remote calls of Addon.
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/Addon.h"
#include "game/framework/PlayerInfo.h"

OQA_RPC_NAMED(AddonSetPlayerOwnerRPC, Addon, setPlayerOwner, RPC::RUNS_EVERYWHERE, PlayerInfo*);
