#pragma once
// The hit record of BulletHyperGun, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletHyperGun.h"

OQA_RPC(BulletHyperGunCollideAtRPC, BulletHyperGun, receiveHit, OQA_RPC_NAME_ID(BulletHyperGun, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
