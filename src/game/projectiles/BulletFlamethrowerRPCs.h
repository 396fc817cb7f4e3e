#pragma once
// The remote calls of BulletFlamethrower; each runs on the server and every client.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFlamethrower.h"

// Owner, position (x, y as halves), angle.
OQA_RPC_NAMED(BulletFlamethrowerConstructRPC, BulletFlamethrower, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, Vector,
              float);
OQA_RPC_NAMED(BulletFlamethrowerSetDamageRPC, BulletFlamethrower, setDamage, RPC::RUNS_EVERYWHERE, int32_t);
