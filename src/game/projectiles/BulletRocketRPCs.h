#pragma once
// The remote calls of BulletRocket; each runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletRocket.h"

// Owner, position (x, y as halves), angle, speed.
OQA_RPC_NAMED(BulletRocketConstructRPC, BulletRocket, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float,
              float);
// The hit record, registered for its own local_onCollideAt (reached through receiveHit).
OQA_RPC(BulletRocketCollideAtRPC, BulletRocket, receiveHit, OQA_RPC_NAME_ID(BulletRocket, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
