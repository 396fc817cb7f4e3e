#pragma once
// The remote calls of FootballFree; registered under the hash of
// "RPC_FootballFree_" + the sender's name. The server's tick sends vanish;
// the second vanish sender, the death and the state-change records are the
// ball's own for the handlers it overrides and are never sent (Enemy's and
// GameObject's records reach the same handlers).
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/FootballFree.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL_NAMED(FootballFreeConstructRPC, FootballFree, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](FootballFree* f, ReceivedPacket* from, Enemy* holder, double delay, Vector offset) {
                       f->local_construct(from, holder, delay, offset);
                   }),
                   Enemy*, double, Vector);
OQA_RPC_NAMED(FootballFreeVanishRPC, FootballFree, vanish, RPC::RUNS_EVERYWHERE);
OQA_RPC(FootballFreeVanish2RPC, FootballFree, local_vanish, OQA_RPC_NAME_ID(FootballFree, vanish2),
        RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(FootballFreeOnDeathRPC, FootballFree, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(FootballFreeOnStateChangeRPC, FootballFree, onStateChange, RPC::RUNS_EVERYWHERE);
