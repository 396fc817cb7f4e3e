#pragma once
// The construct call of BulletIon and its kind, and the hit record
// registered for its own local_onCollideAt (hits travel in Bullet's record);
// each runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletIon.h"

OQA_RPC(BulletIonConstructRPC, BulletIon, local_construct, OQA_RPC_NAME_ID(BulletIon, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE,
        PlayerInfo*, Vector, float);
OQA_RPC(BulletIonCollideAtRPC, BulletIon, receiveHit, OQA_RPC_NAME_ID(BulletIon, collideAt), RPC::RUNS_EVERYWHERE,
        CollisionCircle*, Vector);
