#pragma once
// The construct call of BulletLaunchRazizor; it runs on the server and every
// client with position (x, y), angle and speed as halves.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/BulletLaunchRazizor.h"

OQA_RPC_NAMED(BulletLaunchRazizorConstructRPC, BulletLaunchRazizor, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float, float);
