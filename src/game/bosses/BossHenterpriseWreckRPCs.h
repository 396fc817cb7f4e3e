#pragma once
// The remote calls of the Henterprise's wreck; each runs on the server and
// every client, registered under the hash of "RPC_BossHenterpriseWreck_" +
// the sender's name.
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossHenterpriseWreck.h"

// The wire carries the facing (half) before the kind (bit).
OQA_RPC_CALL_NAMED(BossHenterpriseWreckConstructRPC, BossHenterpriseWreck, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BossHenterpriseWreck* w, ReceivedPacket* from, float facingAngle, bool bFinal) {
                       w->local_construct(from, bFinal, facingAngle);
                   }),
                   float, bool);
OQA_RPC_NAMED(BossHenterpriseWreckOnStateChangeRPC, BossHenterpriseWreck, onStateChange, RPC::RUNS_EVERYWHERE);
