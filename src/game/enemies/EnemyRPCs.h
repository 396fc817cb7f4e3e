#pragma once
// The remote calls of Enemy; each runs on the server and every client,
// registered under the hash of "RPC_Enemy_" + the sender's name.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/collectibles/Collectible.h"
#include "game/enemies/Enemy.h"

OQA_RPC_NAMED(EnemyConstructRPC, Enemy, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(EnemyAddCarriedRPC, Enemy, addCarried, RPC::RUNS_EVERYWHERE, Collectible*);
OQA_RPC_NAMED(EnemySetHitPointsRPC, Enemy, setHitPoints, RPC::RUNS_EVERYWHERE, int32_t, int32_t);
OQA_RPC_NAMED(EnemySetLeaveAtWaveEndRPC, Enemy, setLeaveAtWaveEnd, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(EnemyOnZeroDamageTakenRPC, Enemy, onZeroDamageTaken, RPC::RUNS_EVERYWHERE, GameObject*, Vector);
// The wire carries (attacker, hit position, dead flag).
OQA_RPC_CALL_NAMED(EnemyOnDamageTakenRPC, Enemy, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Enemy* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(EnemyCreateKeyGlowRPC, Enemy, createKeyGlow, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(EnemyOnDeathRPC, Enemy, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(EnemyVanishRPC, Enemy, vanish, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(EnemyAttackRPC, Enemy, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
