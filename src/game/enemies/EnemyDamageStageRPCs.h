/*
 * Delivers a hit to local_onDamageTaken on every peer, so each works out the new stage for itself.
 */
#pragma once
// The damage call of EnemyDamageStage: Enemy's arguments, the same handler.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/EnemyDamageStage.h"

OQA_RPC_CALL_NAMED(EnemyDamageStageOnDamageTakenRPC, EnemyDamageStage, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](EnemyDamageStage* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       // The handler takes the dead flag before the position, the reverse of the
                       // wire order.
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
