#pragma once
// The remote calls of SphereShip5, registered under the hash of
// "RPC_SphereShip5_" + the sender's name. The damage, death and attack
// records are its own for the handlers it overrides; Enemy's records are the
// ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/SphereShip5.h"
#include "game/framework/GameObject.h"

OQA_RPC(SphereShip5ConstructRPC, SphereShip5, local_construct, OQA_RPC_NAME_ID(SphereShip5, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(SphereShip5OnDamageTakenRPC, SphereShip5, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](SphereShip5* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(SphereShip5OnDeathRPC, SphereShip5, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(SphereShip5AttackRPC, SphereShip5, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
