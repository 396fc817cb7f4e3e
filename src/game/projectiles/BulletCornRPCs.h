#pragma once
// The hit record of BulletCorn, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletCorn.h"

OQA_RPC(BulletCornCollideAtRPC, BulletCorn, receiveHit, OQA_RPC_NAME_ID(BulletCorn, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
