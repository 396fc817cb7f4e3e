#pragma once
// The hit record of BulletSatelliteMicrogun, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"

OQA_RPC(BulletSatelliteMicrogunCollideAtRPC, BulletSatelliteMicrogun, receiveHit, OQA_RPC_NAME_ID(BulletSatelliteMicrogun, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
