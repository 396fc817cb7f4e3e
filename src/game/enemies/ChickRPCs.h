#pragma once
// The remote calls of Chick, used by every kind; each runs on the server and
// every client, registered under the hash of "RPC_Chick_" + the sender's
// name. The damage, death and attack records are the chick's own for the
// handlers it overrides; Enemy's records are the ones sent and reach the
// same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Chick.h"
#include "game/framework/GameObject.h"

OQA_RPC(ChickConstructRPC, Chick, local_construct, OQA_RPC_NAME_ID(Chick, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(ChickOnDamageTakenRPC, Chick, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Chick* c, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       c->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(ChickOnDeathRPC, Chick, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(ChickAttackRPC, Chick, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
