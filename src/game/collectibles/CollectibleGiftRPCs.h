#pragma once
// The remote calls of CollectibleGift.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleGift.h"

OQA_RPC(CollectibleGiftConstructRPC, CollectibleGift, local_construct, 0x26127894, RPC::RUNS_EVERYWHERE,
        IntIn<0, CollectibleGift::NUM_TYPES - 1>, Vector);
