#pragma once
// The remote calls of Safebox, registered under the hash of "RPC_Safebox_" +
// the sender's name. The damage and death records are its own for the
// handlers it overrides; Enemy's records are the ones sent and reach the
// same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Safebox.h"
#include "game/framework/GameObject.h"

OQA_RPC(SafeboxConstructRPC, Safebox, local_construct, OQA_RPC_NAME_ID(Safebox, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(SafeboxOnDamageTakenRPC, Safebox, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Safebox* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(SafeboxOnDeathRPC, Safebox, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
