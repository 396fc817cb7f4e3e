#pragma once
// The remote calls of the Henperor's body and fight; each runs on the server
// and every client, registered under the hash of "RPC_" + the class + "_" +
// the sender's name. The damage, death and state-change records are the
// classes' own for the handlers they override; the enemy framework's and
// the game object's records are the ones sent.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossHenperor.h"
#include "game/bosses/BossHenperorA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossHenperorConstructRPC, BossHenperor, local_construct, OQA_RPC_NAME_ID(BossHenperor, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossHenperorOnDamageTakenRPC, BossHenperor, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossHenperor* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossHenperorOnDeathRPC, BossHenperor, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossHenperorAConstructRPC, BossHenperorA, local_construct, OQA_RPC_NAME_ID(BossHenperorA, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossHenperorAAttackRPC, BossHenperorA, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
OQA_RPC_NAMED(BossHenperorAOnStateChangeRPC, BossHenperorA, onStateChange, RPC::RUNS_EVERYWHERE);
