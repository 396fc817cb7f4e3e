#pragma once
// The remote calls of the special-forces boss's body and fight; each runs on
// the server and every client, registered under the hash of "RPC_" + the
// class + "_" + the sender's name. The tough fight registers none.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossSpecialForces.h"
#include "game/bosses/BossSpecialForcesA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossSpecialForcesConstructRPC, BossSpecialForces, local_construct,
        OQA_RPC_NAME_ID(BossSpecialForces, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossSpecialForcesOnDamageTakenRPC, BossSpecialForces, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossSpecialForces* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition,
                       bool bDead) { b->local_onDamageTaken(from, attacker, bDead, hitPosition); }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossSpecialForcesOnDeathRPC, BossSpecialForces, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossSpecialForcesAConstructRPC, BossSpecialForcesA, local_construct,
        OQA_RPC_NAME_ID(BossSpecialForcesA, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossSpecialForcesAAttackRPC, BossSpecialForcesA, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
OQA_RPC_NAMED(BossSpecialForcesAOnStateChangeRPC, BossSpecialForcesA, onStateChange, RPC::RUNS_EVERYWHERE);
