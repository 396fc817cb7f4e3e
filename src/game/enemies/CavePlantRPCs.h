#pragma once
// The remote calls of CavePlant, registered under the hash of
// "RPC_CavePlant_" + the sender's name. The damage and death records are
// its own for the handlers it overrides; the framework's records are the
// ones sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/CavePlant.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL_NAMED(CavePlantConstructRPC, CavePlant, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](CavePlant* p, ReceivedPacket* from, int32_t uid) { p->local_construct(from, uid); }), int32_t);
OQA_RPC_CALL_NAMED(CavePlantOnDamageTakenRPC, CavePlant, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](CavePlant* p, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       p->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(CavePlantOnDeathRPC, CavePlant, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
