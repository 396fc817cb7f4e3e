#pragma once
// The remote calls of Astronaut, registered under the hash of
// "RPC_Astronaut_" + the sender's name. The damage, death and attack records
// are its own for the handlers it overrides; Enemy's records are the ones
// sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Astronaut.h"
#include "game/framework/GameObject.h"

OQA_RPC(AstronautConstructRPC, Astronaut, local_construct, OQA_RPC_NAME_ID(Astronaut, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(AstronautOnDamageTakenRPC, Astronaut, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Astronaut* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(AstronautOnDeathRPC, Astronaut, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(AstronautAttackRPC, Astronaut, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
