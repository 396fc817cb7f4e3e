#pragma once
// The remote calls of UfoSaucerChick; each runs on the server and every
// client, registered under the hash of "RPC_UfoSaucerChick_" + the sender's
// name. The death and attack records are its own for the handlers it
// overrides; Enemy's records are the ones sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/framework/GameObject.h"

OQA_RPC(UfoSaucerChickConstructRPC, UfoSaucerChick, local_construct, OQA_RPC_NAME_ID(UfoSaucerChick, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(UfoSaucerChickOnDeathRPC, UfoSaucerChick, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(UfoSaucerChickAttackRPC, UfoSaucerChick, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
