#pragma once
// The remote calls of Feather; registered under the hash of "RPC_Feather_"
// + the sender's name. The server's push sends setMotion; the second
// setMotion sender, the no-damage and death records are the feather's own
// for the handlers it overrides and are never sent (Enemy's records reach
// the same handlers).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Feather.h"
#include "game/framework/GameObject.h"

OQA_RPC_NAMED(FeatherConstructRPC, Feather, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector, float, float, float, int32_t);
OQA_RPC_NAMED(FeatherSetMotionRPC, Feather, setMotion, RPC::RUNS_ON_CLIENTS, Vector, Vector, float, float);
OQA_RPC(FeatherSetMotion2RPC, Feather, local_setMotion, OQA_RPC_NAME_ID(Feather, setMotion2), RPC::RUNS_ON_CLIENTS,
        Vector, Vector, float, float);
OQA_RPC_CALL_NAMED(FeatherOnZeroDamageTakenRPC, Feather, onZeroDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Feather* f, ReceivedPacket* from, GameObject* attacker, Vector at) {
                       f->local_onZeroDamageTaken(from, attacker, at);
                   }),
                   GameObject*, Vector);
OQA_RPC_NAMED(FeatherOnDeathRPC, Feather, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
