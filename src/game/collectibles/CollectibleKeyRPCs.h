#pragma once
// The remote calls of CollectibleKey.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/framework/CollisionCircle.h"

OQA_RPC(CollectibleKeyConstructRPC, CollectibleKey, local_construct, 0x620e87f3, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector);
// Registered and never sent: the touch test sends Collectible's collect.
OQA_RPC(CollectibleKeyCollectRPC, CollectibleKey, local_collect, 0xf3b0d5d1, RPC::RUNS_EVERYWHERE, CollisionCircle*);
