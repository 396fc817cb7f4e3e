#pragma once
// The remote calls of UfoSaucerAlien; each runs on the server and every
// client, registered under the hash of "RPC_UfoSaucerAlien_" + the sender's
// name. The attack record is its own for the handler it overrides; Enemy's
// record is the one sent and reaches the same handler.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/UfoSaucerAlien.h"

OQA_RPC(UfoSaucerAlienConstructRPC, UfoSaucerAlien, local_construct, OQA_RPC_NAME_ID(UfoSaucerAlien, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(UfoSaucerAlienAttackRPC, UfoSaucerAlien, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
