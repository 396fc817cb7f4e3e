#pragma once
// The remote calls of the Henterprise's body; each runs on the server and
// every client, registered under the hash of "RPC_BossHenterprise_" + the
// sender's name.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossHenterprise.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossHenterpriseConstructRPC, BossHenterprise, local_construct, OQA_RPC_NAME_ID(BossHenterprise, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(BossHenterpriseOnDamageTakenRPC, BossHenterprise, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](BossHenterprise* b, ReceivedPacket* from, GameObject* attacker, Vector hitPosition, bool bDead) {
                       b->local_onDamageTaken(from, attacker, bDead, hitPosition);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(BossHenterpriseOnDeathRPC, BossHenterprise, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
// (position, kind).
OQA_RPC_NAMED(BossHenterpriseAttackRPC, BossHenterprise, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
