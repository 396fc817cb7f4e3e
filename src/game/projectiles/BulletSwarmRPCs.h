#pragma once
// The remote calls of BulletSwarm; each runs on the server and every client,
// registered under the hash of "RPC_BulletSwarm_" + the sender's name.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletSwarm.h"

OQA_RPC(BulletSwarmConstructRPC, BulletSwarm, local_construct, OQA_RPC_NAME_ID(BulletSwarm, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float, float);
OQA_RPC_NAMED(BulletSwarmSetPathRPC, BulletSwarm, setPath, RPC::RUNS_EVERYWHERE, Vector, Vector);
OQA_RPC_NAMED(BulletSwarmStopAtRPC, BulletSwarm, stopAt, RPC::RUNS_EVERYWHERE, float);
OQA_RPC(BulletSwarmCollideAtRPC, BulletSwarm, receiveHit, OQA_RPC_NAME_ID(BulletSwarm, collideAt),
        RPC::RUNS_EVERYWHERE, CollisionCircle*, Vector);
