#pragma once
// The remote calls of CollectibleGift.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectibleGiftConstructRPC, CollectibleGift, local_construct, 0x26127894, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        IntIn<0, CollectibleGift::NUM_TYPES - 1>, Vector);
// Registered and never sent: the touch test sends Collectible's collect.
OQA_RPC(CollectibleGiftCollectRPC, CollectibleGift, local_collect, 0xb7b4c672, RPC::RUNS_EVERYWHERE,
        CollisionCircle*);
