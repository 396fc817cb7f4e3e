#pragma once
// The remote calls of AnchoredBarrier; registered under the hash of
// "RPC_AnchoredBarrier_" + the sender's name. The tick sends the vanish
// record; hits and deaths arrive through Enemy's records.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/AnchoredBarrier.h"
#include "game/framework/GameObject.h"

OQA_RPC_NAMED(AnchoredBarrierConstructRPC, AnchoredBarrier, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, float, float,
              float, float);
OQA_RPC_CALL_NAMED(AnchoredBarrierOnDamageTakenRPC, AnchoredBarrier, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](AnchoredBarrier* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(AnchoredBarrierOnDeathRPC, AnchoredBarrier, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(AnchoredBarrierVanishRPC, AnchoredBarrier, vanish, RPC::RUNS_EVERYWHERE);
