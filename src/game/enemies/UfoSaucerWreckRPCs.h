#pragma once
// The remote calls of UfoSaucerWreck; each runs on the server and every
// client, registered under the hash of "RPC_UfoSaucerWreck_" + the sender's
// name. The damage and death records are the wreck's own for the handlers
// it overrides; Enemy's records are the ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/GameObject.h"

// The wire carries (position, angle, velocity); z and the vertical velocity read as 0.
OQA_RPC_CALL_NAMED(UfoSaucerWreckConstructRPC, UfoSaucerWreck, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](UfoSaucerWreck* w, ReceivedPacket* from, Vector at, float angle, Vector velocity) {
                       w->local_construct(from, at, 0.0f, angle, velocity, 0.0f);
                   }),
                   Vector, float, Vector);
OQA_RPC_CALL_NAMED(UfoSaucerWreckOnDamageTakenRPC, UfoSaucerWreck, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](UfoSaucerWreck* w, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       w->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(UfoSaucerWreckOnDeathRPC, UfoSaucerWreck, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
