#pragma once
// The remote calls of UfoSaucer; each runs on the server and every client,
// registered under the hash of "RPC_UfoSaucer_" + the sender's name. The
// damage and death records are the saucer's own for the handlers it
// overrides; Enemy's records are the ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/UfoSaucer.h"
#include "game/framework/GameObject.h"

OQA_RPC(UfoSaucerConstructRPC, UfoSaucer, local_construct, OQA_RPC_NAME_ID(UfoSaucer, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(UfoSaucerOnDamageTakenRPC, UfoSaucer, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](UfoSaucer* u, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       u->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(UfoSaucerOnDeathRPC, UfoSaucer, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
