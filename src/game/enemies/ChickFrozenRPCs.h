#pragma once
// The remote calls of ChickFrozen; each runs on the server and every client.
// The death record is the frozen chick's own; Enemy's is the one sent.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/ChickFrozen.h"
#include "game/framework/GameObject.h"

OQA_RPC(ChickFrozenConstructRPC, ChickFrozen, local_construct, OQA_RPC_NAME_ID(ChickFrozen, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(ChickFrozenOnDeathRPC, ChickFrozen, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
