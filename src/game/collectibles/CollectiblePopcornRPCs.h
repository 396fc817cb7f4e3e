#pragma once
// The remote calls of CollectiblePopcorn (the crumb has none of its own).
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectiblePopcornConstructRPC, CollectiblePopcorn, local_construct, 0x6127cfcb, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        Vector, float);
// Never sent: the base's collect record reaches the popcorn's handler.
OQA_RPC(CollectiblePopcornCollectRPC, CollectiblePopcorn, local_collect, 0xf2ca1da9, RPC::RUNS_EVERYWHERE,
        CollisionCircle*);
