#pragma once
// The remote calls of the first Henterprise fight; each runs on the server
// and every client, registered under the hash of "RPC_BossHenterpriseA_" +
// the sender's name. The death and state-change records are the fight's own
// for the handlers it overrides; the enemy's and the game object's records
// are the ones sent and reach the same handlers.
#include "engine/core/rpc/RPCRecord.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossHenterpriseAConstructRPC, BossHenterpriseA, local_construct, OQA_RPC_NAME_ID(BossHenterpriseA, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(BossHenterpriseAOnDeathRPC, BossHenterpriseA, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(BossHenterpriseAOnStateChangeRPC, BossHenterpriseA, onStateChange, RPC::RUNS_EVERYWHERE);
