#pragma once
// The hit record of BulletGatling, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletGatling.h"

OQA_RPC(BulletGatlingCollideAtRPC, BulletGatling, receiveHit, OQA_RPC_NAME_ID(BulletGatling, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
