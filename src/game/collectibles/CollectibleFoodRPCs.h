#pragma once
// The remote calls of CollectibleFood.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleFood.h"

OQA_RPC(CollectibleFoodConstructRPC, CollectibleFood, local_construct, 0x29cf6c52, RPC::RUNS_EVERYWHERE,
        IntIn<0, CollectibleFood::NUM_TYPES - 1>, Vector);
