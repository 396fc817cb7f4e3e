#pragma once
// The remote calls of CollectiblePlantFruit.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/collectibles/CollectiblePlantFruit.h"
#include "game/framework/CollisionCircle.h"

// Position, angle, distance, then the colour as 4 raw bytes.
OQA_RPC_CALL(CollectiblePlantFruitConstructRPC, CollectiblePlantFruit, 0x12a4aed2, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](CollectiblePlantFruit* fruit, Vector where, float angle, float distance, DWORDValue colour) {
                 fruit->local_construct(colour.value, where, angle, distance);
             }),
             Vector, float, float, DWORDValue);
// Registered and never sent: the touch test sends Collectible's collect.
OQA_RPC(CollectiblePlantFruitCollectRPC, CollectiblePlantFruit, local_collect, 0xa446fcb0, RPC::RUNS_EVERYWHERE,
        CollisionCircle*);
