#pragma once
// The remote calls of the coop boss's body and fight; each runs on the
// server and every client, registered under the hash of "RPC_" + the class
// + "_" + the sender's name. In play the damage-taken and death calls come
// through the enemy's records and the state changes through the game
// object's; these reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossCoop.h"
#include "game/bosses/BossCoopA.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossCoopConstructRPC, BossCoop, local_construct, OQA_RPC_NAME_ID(BossCoop, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossCoopOnDamageTakenRPC, BossCoop, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossCoop* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossCoopOnDeathRPC, BossCoop, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossCoopAConstructRPC, BossCoopA, local_construct, OQA_RPC_NAME_ID(BossCoopA, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossCoopAAttackRPC, BossCoopA, attack, RPC::RUNS_EVERYWHERE | RPC::ONCE_A_PAYLOAD, Vector, int32_t);
OQA_RPC_NAMED(BossCoopAOnStateChangeRPC, BossCoopA, onStateChange, RPC::RUNS_EVERYWHERE);
