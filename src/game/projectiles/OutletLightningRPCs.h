#pragma once
// The hit record registered for OutletLightning's own local_onCollideAt (hits travel in
// Bullet's record); it runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/OutletLightning.h"

OQA_RPC(OutletLightningCollideAtRPC, OutletLightning, receiveHit, OQA_RPC_NAME_ID(OutletLightning, collideAt), RPC::RUNS_EVERYWHERE,
        CollisionCircle*, Vector);
