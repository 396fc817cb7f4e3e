#pragma once
// The remote calls of Collectible.
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/Collectible.h"
#include "game/player/PlayerInfo.h"

OQA_RPC(CollectibleSetReservedPlayerRPC, Collectible, local_setReservedPlayer, 0x3de645cd, RPC::RUNS_EVERYWHERE,
        PlayerInfo*);
