#pragma once
// The construct call of BulletPollen; it runs on the server and every
// client with position (x, y), angle and distance as halves.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/BulletPollen.h"

OQA_RPC_NAMED(BulletPollenConstructRPC, BulletPollen, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float, float);
