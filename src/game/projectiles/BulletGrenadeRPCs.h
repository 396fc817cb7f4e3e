#pragma once
// The remote calls of BulletGrenade, each run on the server and every
// client: construct (position x, y), bounce (position x, y and velocity
// x, y) and explode (position x, y), all as halves.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/BulletGrenade.h"

OQA_RPC_NAMED(BulletGrenadeConstructRPC, BulletGrenade, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector);
OQA_RPC_NAMED(BulletGrenadeBounceRPC, BulletGrenade, bounce, RPC::RUNS_EVERYWHERE, Vector, Vector);
OQA_RPC_NAMED(BulletGrenadeExplodeRPC, BulletGrenade, explode, RPC::RUNS_EVERYWHERE, Vector);
