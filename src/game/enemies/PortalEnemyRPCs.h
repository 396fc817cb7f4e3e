#pragma once
// The remote calls of PortalEnemy; each runs on the server and every client,
// registered under the hash of "RPC_PortalEnemy_" + the sender's name. The
// vanish that Enemy's tick sends is Enemy's record; this one is the class's own.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/PortalEnemy.h"

OQA_RPC(PortalEnemyConstructRPC, PortalEnemy, local_construct, OQA_RPC_NAME_ID(PortalEnemy, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(PortalEnemyVanishRPC, PortalEnemy, vanish, RPC::RUNS_EVERYWHERE);
