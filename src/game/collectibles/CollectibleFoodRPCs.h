#pragma once
// The remote calls of CollectibleFood.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectibleFoodConstructRPC, CollectibleFood, local_construct, 0x29cf6c52, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        IntIn<0, CollectibleFood::NUM_TYPES - 1>, Vector);
// Never sent: the base's collect record reaches the food's handler.
OQA_RPC(CollectibleFoodCollectRPC, CollectibleFood, local_collect, 0xbb71ba30, RPC::RUNS_EVERYWHERE,
        CollisionCircle*);
