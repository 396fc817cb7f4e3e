#pragma once
// The remote calls of the second Henterprise fight; each runs on the server
// and every client, registered under the hash of "RPC_BossHenterpriseB_" +
// the sender's name. The death and state-change records are the fight's own
// for the handlers it overrides; the enemy's and the game object's records
// are the ones sent and reach the same handlers.
#include "engine/core/rpc/RPCRecord.h"
#include "game/bosses/BossHenterpriseB.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossHenterpriseBConstructRPC, BossHenterpriseB, local_construct, OQA_RPC_NAME_ID(BossHenterpriseB, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(BossHenterpriseBOnDeathRPC, BossHenterpriseB, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(BossHenterpriseBOnStateChangeRPC, BossHenterpriseB, onStateChange, RPC::RUNS_EVERYWHERE);
