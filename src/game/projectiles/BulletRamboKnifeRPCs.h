#pragma once
// The construct call of BulletRamboKnife; it runs on the server and every
// client with position (x, y), angle and speed as halves.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/BulletRamboKnife.h"

OQA_RPC_NAMED(BulletRamboKnifeConstructRPC, BulletRamboKnife, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float, float);
