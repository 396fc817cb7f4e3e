/*
 * Constructs a move and sets its easing on every peer by forwarding to the NavMove handlers.
 */
#pragma once
// The remote calls of NavMove.
#include <cstdint>

#include "engine/core/rpc/RPCRecordCall.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavMove.h"

// construct: speed, then bTimeBased.
OQA_RPC_CALL(NavMoveConstructRPC, NavMove, 0xf430e205, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavMove* m, ReceivedPacket* from, float s, bool b) { m->local_construct(from, b, s); }), float, bool);
// The handler still puts the kind through acceptCurve before storing it.
OQA_RPC(NavMoveSetCurveEasingRPC, NavMove, local_setCurveEasing, 0x2e11ebe8, RPC::RUNS_EVERYWHERE, CurveArg);
