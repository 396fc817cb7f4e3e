#pragma once
// The hit record of BulletThickLaserRed, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletThickLaserRed.h"

OQA_RPC(BulletThickLaserRedCollideAtRPC, BulletThickLaserRed, receiveHit, OQA_RPC_NAME_ID(BulletThickLaserRed, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
