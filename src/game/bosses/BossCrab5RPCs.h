#pragma once
// The remote calls of the crab boss's body and fight; each runs on the
// server and every client, registered under the hash of "RPC_" + the class
// + "_" + the sender's name. The enemy's damage and death records and the
// game object's state-change record are the ones sent; the boss's own reach
// the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossCrab5.h"
#include "game/bosses/BossCrab5A.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossCrab5ConstructRPC, BossCrab5, local_construct, OQA_RPC_NAME_ID(BossCrab5, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossCrab5OnDamageTakenRPC, BossCrab5, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossCrab5* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossCrab5OnDeathRPC, BossCrab5, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossCrab5AConstructRPC, BossCrab5A, local_construct, OQA_RPC_NAME_ID(BossCrab5A, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(BossCrab5AOnStateChangeRPC, BossCrab5A, onStateChange, RPC::RUNS_EVERYWHERE);
