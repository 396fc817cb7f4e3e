#pragma once
// The hit record registered for OutletPlasma's own local_onCollideAt (hits travel in
// Bullet's record); it runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/OutletPlasma.h"

OQA_RPC(OutletPlasmaCollideAtRPC, OutletPlasma, receiveHit, OQA_RPC_NAME_ID(OutletPlasma, collideAt), RPC::RUNS_EVERYWHERE,
        CollisionCircle*, Vector);
