#pragma once
// The construct call of BulletDroppings; it runs on the server and every
// client with position (x, y), angle, speed and scale as halves.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/projectiles/BulletDroppings.h"

OQA_RPC_NAMED(BulletDroppingsConstructRPC, BulletDroppings, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float, float,
              float);
