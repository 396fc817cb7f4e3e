#pragma once
// The remote calls of NavCommand; each runs its handler on every peer.
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Interpolation.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"

// An interpolation curve number.
using CurveArg = IntIn<0, INTERPOLATION_CURVE_COUNT - 1>;

// begin: the start position and angle, then the start formation.
OQA_RPC_CALL(NavBeginRPC, NavCommand, 0xf0b53558, RPC::RUNS_EVERYWHERE,
             ([](NavCommand* c, ReceivedPacket* from, Vector p, float a, Enemy* f) { c->local_begin(from, f, p, a); }),
             Vector, float, Enemy*);
OQA_RPC(NavSetNavigatorRPC, NavCommand, local_setNavigator, 0xe9e22dbe, RPC::RUNS_EVERYWHERE, Navigator*);
OQA_RPC(NavSetAttachedFormationRPC, NavCommand, local_setAttachedFormation, 0x4204fe2b, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(NavSetDurationRPC, NavCommand, local_setDuration, 0x1b87fdd9, RPC::RUNS_EVERYWHERE, double);
OQA_RPC(NavRestartRPC, NavCommand, local_restart, 0x6d8ce2e9, RPC::RUNS_EVERYWHERE);
OQA_RPC(NavSetInfluenceRPC, NavCommand, local_setInfluence, 0xf1124d25, RPC::RUNS_EVERYWHERE, CurveArg, float);
