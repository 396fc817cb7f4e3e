#pragma once
// The remote calls of Enemy; each runs on the server and every client,
// registered under the hash of "RPC_Enemy_" + the sender's name.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Vector.h"
#include "game/collectibles/Collectible.h"
#include "game/enemies/Enemy.h"

OQA_RPC(EnemyConstructRPC, Enemy, local_construct, hashClassName(L"RPC_Enemy_construct"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(EnemyAddCarriedRPC, Enemy, local_addCarried, hashClassName(L"RPC_Enemy_addCarried"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Collectible*);
OQA_RPC(EnemySetHitPointsRPC, Enemy, local_setHitPoints, hashClassName(L"RPC_Enemy_setHitPoints"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t, int32_t);
OQA_RPC(EnemySetLeaveAtWaveEndRPC, Enemy, local_setLeaveAtWaveEnd, hashClassName(L"RPC_Enemy_setLeaveAtWaveEnd"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(EnemyOnZeroDamageTakenRPC, Enemy, local_onZeroDamageTaken, hashClassName(L"RPC_Enemy_onZeroDamageTaken"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, GameObject*, Vector);
// The wire carries (attacker, hit position, dead flag).
OQA_RPC_CALL(EnemyOnDamageTakenRPC, Enemy, hashClassName(L"RPC_Enemy_onDamageTaken"),
             RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS,
             ([](Enemy* e, GameObject* attacker, Vector at, bool bDead) { e->local_onDamageTaken(attacker, bDead, at); }),
             GameObject*, Vector, bool);
OQA_RPC(EnemyCreateKeyGlowRPC, Enemy, local_createKeyGlow, hashClassName(L"RPC_Enemy_createKeyGlow"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(EnemyOnDeathRPC, Enemy, local_onDeath, hashClassName(L"RPC_Enemy_onDeath"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, GameObject*);
OQA_RPC(EnemyVanishRPC, Enemy, local_vanish, hashClassName(L"RPC_Enemy_vanish"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(EnemyAttackRPC, Enemy, local_attack, hashClassName(L"RPC_Enemy_attack"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Vector, int32_t);
