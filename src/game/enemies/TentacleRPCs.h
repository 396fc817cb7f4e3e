#pragma once
// The remote calls of Tentacle, registered under the hash of "RPC_Tentacle_"
// + the sender's name. The damage, death and state-change records are its
// own for the handlers it overrides; the framework's records are the ones
// sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Tentacle.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL_NAMED(TentacleConstructRPC, Tentacle, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](Tentacle* t, ReceivedPacket* from, int32_t uid) { t->local_construct(from, uid); }), int32_t);
// from, to as halves.
OQA_RPC_NAMED(TentacleSetExtensionRPC, Tentacle, setExtension, RPC::RUNS_EVERYWHERE, float, float);
OQA_RPC_CALL_NAMED(TentacleOnDamageTakenRPC, Tentacle, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Tentacle* t, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       t->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(TentacleOnDeathRPC, Tentacle, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_CALL_NAMED(TentacleOnStateChangeRPC, Tentacle, onStateChange, RPC::RUNS_EVERYWHERE,
                   ([](Tentacle* t, ReceivedPacket* from) { t->local_onStateChange(from); }));
