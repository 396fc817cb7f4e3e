#pragma once
// The hit record of BulletMachineGun, registered for its own
// local_onCollideAt (reached through receiveHit); hits travel in Bullet's record.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/projectiles/BulletMachineGun.h"

OQA_RPC(BulletMachineGunCollideAtRPC, BulletMachineGun, receiveHit, OQA_RPC_NAME_ID(BulletMachineGun, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
