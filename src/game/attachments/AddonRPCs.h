#pragma once
// The remote calls of Addon.
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/Addon.h"

OQA_RPC_NAMED(AddonSetPlayerOwnerRPC, Addon, setPlayerOwner, RPC::RUNS_EVERYWHERE, PlayerInfo*);
