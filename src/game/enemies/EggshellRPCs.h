#pragma once
// The remote calls of Eggshell; registered under the hash of
// "RPC_Eggshell_" + the sender's name. The damage and death records are the
// shell's own for the handlers it overrides; Enemy's records are the ones
// sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Eggshell.h"
#include "game/framework/GameObject.h"

// The wire carries (scale, coin type); the handler takes them the other way round.
OQA_RPC_CALL_NAMED(EggshellConstructRPC, Eggshell, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](Eggshell* e, ReceivedPacket* from, float scale, int32_t coinType) {
                       e->local_construct(from, coinType, scale);
                   }),
                   float, int32_t);
OQA_RPC_NAMED(EggshellSetContentRPC, Eggshell, setContent, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC_NAMED(EggshellSyncSpinRPC, Eggshell, syncSpin, RPC::RUNS_ON_CLIENTS, float, float);
OQA_RPC_CALL_NAMED(EggshellOnDamageTakenRPC, Eggshell, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Eggshell* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(EggshellOnDeathRPC, Eggshell, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
