/*
 * Binds two record types to their handlers: one carries a starting velocity, the other a position
 * followed by a velocity, matching the handlers' parameters.
 */
#pragma once
// The remote calls of CollectibleGravityBounce.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleGravityBounce.h"

OQA_RPC(CollectibleGravityBounceConstructRPC, CollectibleGravityBounce, local_construct, 0x253d526c,
        RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector);
OQA_RPC(CollectibleGravityBounceSetPositionAndVelocityRPC, CollectibleGravityBounce, local_setPositionAndVelocity,
        0x62fe9a03, RPC::RUNS_EVERYWHERE, Vector, Vector);
