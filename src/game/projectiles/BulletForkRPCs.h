#pragma once
// The construct call of BulletFork and its kind; it runs on the server and
// every client.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFork.h"

OQA_RPC(BulletForkConstructRPC, BulletFork, local_construct, OQA_RPC_NAME_ID(BulletFork, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector, float);
