#pragma once
// The remote calls of BulletFluGlop; each runs on the server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFluGlop.h"

// Owner, position (x, y as halves), angle, speed.
OQA_RPC_NAMED(BulletFluGlopConstructRPC, BulletFluGlop, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float,
              float);
// The hit record, registered for its own local_onCollideAt (reached through receiveHit).
OQA_RPC(BulletFluGlopCollideAtRPC, BulletFluGlop, receiveHit, OQA_RPC_NAME_ID(BulletFluGlop, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
