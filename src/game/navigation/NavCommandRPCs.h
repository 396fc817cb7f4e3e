#pragma once
// The remote calls of NavCommand; each runs its handler on every peer.
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/GameObject.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"

// begin: the start position and angle, then the start formation.
OQA_RPC_CALL(NavBeginRPC, NavCommand, 0xf0b53558, RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS,
             ([](NavCommand* c, Vector p, float a, GameObject* f) { c->local_begin(f, p, a); }), Vector, float,
             GameObject*);
OQA_RPC(NavSetNavigatorRPC, NavCommand, local_setNavigator, 0xe9e22dbe,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Navigator*);
OQA_RPC(NavSetAttachedFormationRPC, NavCommand, local_setAttachedFormation, 0x4204fe2b,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS,
        GameObject*);
OQA_RPC(NavSetDurationRPC, NavCommand, local_setDuration, 0x1b87fdd9,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, double);
OQA_RPC(NavRestartRPC, NavCommand, local_restart, 0x6d8ce2e9, RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(NavSetInfluenceRPC, NavCommand, local_setInfluence, 0xf1124d25,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t, float);
