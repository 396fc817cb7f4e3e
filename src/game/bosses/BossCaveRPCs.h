#pragma once
// The remote calls of the cave boss's body and fight; each runs on the
// server and every client, registered under the hash of "RPC_" + the class
// + "_" + the sender's name. In play the damage-taken and death calls come
// through the enemy's records and the state changes through the game
// object's; these reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossCave.h"
#include "game/bosses/BossCaveA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossCaveConstructRPC, BossCave, local_construct, OQA_RPC_NAME_ID(BossCave, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossCaveOnDamageTakenRPC, BossCave, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossCave* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossCaveOnDeathRPC, BossCave, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossCaveAConstructRPC, BossCaveA, local_construct, OQA_RPC_NAME_ID(BossCaveA, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossCaveAAttackRPC, BossCaveA, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
OQA_RPC_NAMED(BossCaveAOnStateChangeRPC, BossCaveA, onStateChange, RPC::RUNS_EVERYWHERE);
