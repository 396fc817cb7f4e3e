#pragma once
// The remote calls of the jellyfish boss's body, fight and tentacles; each
// runs on the server and every client, registered under the hash of "RPC_"
// + the class + "_" + the sender's name. The enemy's damage, death and the
// game object's state-change records are the ones sent; the boss's own
// reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossJellyfish.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/bosses/BossJellyfishTentacle.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossJellyfishConstructRPC, BossJellyfish, local_construct, OQA_RPC_NAME_ID(BossJellyfish, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossJellyfishOnDamageTakenRPC, BossJellyfish, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossJellyfish* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossJellyfishOnDeathRPC, BossJellyfish, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC(BossJellyfishAConstructRPC, BossJellyfishA, local_construct, OQA_RPC_NAME_ID(BossJellyfishA, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_NAMED(BossJellyfishAOnStateChangeRPC, BossJellyfishA, onStateChange, RPC::RUNS_EVERYWHERE);
// (offset, base angle).
OQA_RPC_CALL_NAMED(BossJellyfishTentacleConstructRPC, BossJellyfishTentacle, construct,
                   RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BossJellyfishTentacle* t, ReceivedPacket* from, Vector offset, float angle) {
                       t->local_construct(from, offset, angle);
                   }),
                   Vector, float);
// (reach point, tip angle, tip radius, speed).
OQA_RPC_NAMED(BossJellyfishTentacleReachRPC, BossJellyfishTentacle, reach, RPC::RUNS_EVERYWHERE, Vector, float, float,
              float);
// (position, angle, mode).
OQA_RPC_NAMED(BossJellyfishTentacleAttackTentacleRPC, BossJellyfishTentacle, attackTentacle, RPC::RUNS_EVERYWHERE,
              Vector, float, int32_t);
