#pragma once
// The remote calls of CollectibleFloatingCoin.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectibleFloatingCoinConstructRPC, CollectibleFloatingCoin, local_construct, 0x8dbfb387,
        RPC::RUNS_EVERYWHERE | RPC::ONCE, IntIn<CollectibleFloatingCoin::FIRST_TYPE, CollectibleFloatingCoin::LAST_TYPE>, Vector,
        Vector);
// Never sent: the base's collect record reaches the coin's handler.
OQA_RPC(CollectibleFloatingCoinCollectRPC, CollectibleFloatingCoin, local_collect, 0x1f620165,
        RPC::RUNS_EVERYWHERE, CollisionCircle*);
