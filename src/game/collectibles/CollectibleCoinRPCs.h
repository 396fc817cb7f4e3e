#pragma once
// The remote calls of CollectibleCoin.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectibleCoinConstructRPC, CollectibleCoin, local_construct, 0x87f9a3b3, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        IntIn<0, CollectibleCoin::NUM_TYPES - 1>, Vector);
// Never sent: the base's collect record reaches the coin's handler.
OQA_RPC(CollectibleCoinCollectRPC, CollectibleCoin, local_collect, 0x199bf191, RPC::RUNS_EVERYWHERE,
        CollisionCircle*);
