#pragma once
// The remote calls of the special-needs boss's body and fight; each runs on
// the server and every client, registered under the hash of "RPC_" + the
// class + "_" + the sender's name. The tough fight registers none.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossSpecialNeeds.h"
#include "game/bosses/BossSpecialNeedsA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossSpecialNeedsConstructRPC, BossSpecialNeeds, local_construct, OQA_RPC_NAME_ID(BossSpecialNeeds, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossSpecialNeedsOnDamageTakenRPC, BossSpecialNeeds, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossSpecialNeeds* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition,
                       bool bDead) { b->local_onDamageTaken(from, attacker, bDead, hitPosition); }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossSpecialNeedsOnDeathRPC, BossSpecialNeeds, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossSpecialNeedsAConstructRPC, BossSpecialNeedsA, local_construct,
        OQA_RPC_NAME_ID(BossSpecialNeedsA, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossSpecialNeedsAAttackRPC, BossSpecialNeedsA, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
OQA_RPC_NAMED(BossSpecialNeedsAOnStateChangeRPC, BossSpecialNeedsA, onStateChange, RPC::RUNS_EVERYWHERE);
