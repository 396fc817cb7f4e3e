#pragma once
// The remote calls of LedBarrier; registered under the hash of
// "RPC_LedBarrier_" + the sender's name. The tick sends the vanish record;
// hits and deaths arrive through Enemy's records and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/LedBarrier.h"
#include "game/framework/GameObject.h"

OQA_RPC_NAMED(LedBarrierConstructRPC, LedBarrier, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float, float, float);
OQA_RPC_CALL_NAMED(LedBarrierOnDamageTakenRPC, LedBarrier, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](LedBarrier* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(LedBarrierOnDeathRPC, LedBarrier, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(LedBarrierVanishRPC, LedBarrier, vanish, RPC::RUNS_EVERYWHERE);
