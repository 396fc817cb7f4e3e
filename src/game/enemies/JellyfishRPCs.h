#pragma once
// The remote calls of Jellyfish; each runs on the server and every client,
// registered under the hash of "RPC_Jellyfish_" + the sender's name. The
// damage and death records are the jellyfish's own for the handlers it
// overrides; Enemy's records are the ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Jellyfish.h"
#include "game/framework/GameObject.h"

OQA_RPC_NAMED(JellyfishConstructRPC, Jellyfish, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE);
// The wire carries (attacker, hit position, dead flag).
OQA_RPC_CALL_NAMED(JellyfishOnDamageTakenRPC, Jellyfish, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Jellyfish* j, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       j->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(JellyfishOnDeathRPC, Jellyfish, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
