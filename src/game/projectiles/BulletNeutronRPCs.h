#pragma once
// The construct call of BulletNeutron and its kinds, and the hit record
// registered for its own local_onCollideAt (hits travel in Bullet's record);
// each runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletNeutron.h"

OQA_RPC(BulletNeutronConstructRPC, BulletNeutron, local_construct, OQA_RPC_NAME_ID(BulletNeutron, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float);
OQA_RPC(BulletNeutronCollideAtRPC, BulletNeutron, receiveHit, OQA_RPC_NAME_ID(BulletNeutron, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
