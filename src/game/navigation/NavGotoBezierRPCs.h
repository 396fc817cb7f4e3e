#pragma once
// The remote calls of NavGotoBezier; each runs its handler on every peer.
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/paths/BezierPath.h"

OQA_RPC(NavGotoBezierSetStyleRPC, NavGotoBezier, local_setStyle, 0x2d9c8780, RPC::RUNS_EVERYWHERE,
        IntIn<BezierPath::STYLE_CUBIC, BezierPath::STYLE_MIXED>);
OQA_RPC(NavGotoBezierAddKnotRPC, NavGotoBezier, local_addKnot, 0xbc4fe3d5, RPC::RUNS_EVERYWHERE, Vector, Vector);
OQA_RPC(NavGotoBezierCloseLoopRPC, NavGotoBezier, local_closeLoop, 0x30f439d2, RPC::RUNS_EVERYWHERE);
OQA_RPC(NavGotoBezierSetCurveRangeRPC, NavGotoBezier, local_setCurveRange, 0xe14729a4, RPC::RUNS_EVERYWHERE, float,
        float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierBeginRPC, NavGotoBezier, 0xa59a3db3, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezier* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
