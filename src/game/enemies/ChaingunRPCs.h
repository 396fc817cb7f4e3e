#pragma once
// The remote calls of Chaingun; each runs on the server and every client,
// registered under the hash of "RPC_Chaingun_" + the sender's name. Hits,
// deaths and state changes arrive through Enemy's and GameObject's records;
// the chaingun's own records for them are registered and their senders unused.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Chaingun.h"
#include "game/framework/GameObject.h"

// The wire carries (initial delay, acquire delay, inter-burst delay, burst count, heading).
OQA_RPC_CALL_NAMED(ChaingunConstructRPC, Chaingun, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](Chaingun* c, ReceivedPacket* from, double initialDelay, double acquireDelay,
                       double interBurstDelay, int32_t burstCount, float heading) {
                       c->local_construct(from, burstCount, initialDelay, acquireDelay, interBurstDelay, heading);
                   }),
                   double, double, double, int32_t, float);
OQA_RPC_NAMED(ChaingunAttackAtHeadingRPC, Chaingun, attackAtHeading, RPC::RUNS_EVERYWHERE, Vector, float);
// The wire carries (attacker, hit position, dead flag), as Enemy's does.
OQA_RPC_CALL_NAMED(ChaingunOnDamageTakenRPC, Chaingun, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Chaingun* c, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       c->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(ChaingunOnDeathRPC, Chaingun, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(ChaingunOnStateChangeRPC, Chaingun, onStateChange, RPC::RUNS_EVERYWHERE);
