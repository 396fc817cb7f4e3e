#pragma once
// The remote calls of BulletFast, served to every kind; each runs on the
// server and every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFast.h"

OQA_RPC(BulletFastConstructRPC, BulletFast, local_construct, OQA_RPC_NAME_ID(BulletFast, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float, float);
OQA_RPC_NAMED(BulletFastStopAtRPC, BulletFast, stopAt, RPC::RUNS_EVERYWHERE, float);
