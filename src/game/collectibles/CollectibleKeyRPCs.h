#pragma once
// The remote calls of CollectibleKey.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleKey.h"

OQA_RPC(CollectibleKeyConstructRPC, CollectibleKey, local_construct, 0x620e87f3, RPC::RUNS_EVERYWHERE, Vector);
