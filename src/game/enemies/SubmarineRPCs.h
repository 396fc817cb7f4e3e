#pragma once
// The remote calls of Submarine, registered under the hash of
// "RPC_Submarine_" + the sender's name. The attack and death records are
// its own for the handlers it overrides; the framework's records are the
// ones sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Submarine.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL_NAMED(SubmarineConstructRPC, Submarine, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](Submarine* s, ReceivedPacket* from, int32_t uid) { s->local_construct(from, uid); }), int32_t);
OQA_RPC_CALL_NAMED(SubmarineAttackRPC, Submarine, attack, RPC::RUNS_EVERYWHERE,
                   ([](Submarine* s, ReceivedPacket* from, Vector at, int32_t type) {
                       s->local_attack(from, at, type);
                   }),
                   Vector, int32_t);
OQA_RPC_NAMED(SubmarineOnDeathRPC, Submarine, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
