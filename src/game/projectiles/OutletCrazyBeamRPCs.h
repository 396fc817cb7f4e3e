#pragma once
// The hit record registered for OutletCrazyBeam's own local_onCollideAt (hits travel in
// Bullet's record); it runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/OutletCrazyBeam.h"

OQA_RPC(OutletCrazyBeamCollideAtRPC, OutletCrazyBeam, receiveHit, OQA_RPC_NAME_ID(OutletCrazyBeam, collideAt), RPC::RUNS_EVERYWHERE,
        CollisionCircle*, Vector);
