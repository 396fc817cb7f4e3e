/*
 * Carries a hit on a damage-stage group to every peer, where each recomputes the stage from its
 * own copy of the hit points.
 */
#pragma once
// The remote calls of EnemyGroupDamageStage.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL(EnemyGroupDamageStageOnDamageTakenRPC, EnemyGroupDamageStage, 0xb39809f0u, RPC::RUNS_EVERYWHERE,
             ([](EnemyGroupDamageStage* g, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                 // Flag and position change places here to suit the handler's parameter order.
                 g->local_onDamageTaken(from, attacker, bDead, hitPosition);
             }),
             GameObject*, Vector, bool);
