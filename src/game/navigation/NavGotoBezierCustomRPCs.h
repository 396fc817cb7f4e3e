#pragma once
// The remote calls of NavGotoBezierCustom.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierCustom.h"

// construct: speed, bTimeBased, the four bounds at full precision, the
// tangent length.
OQA_RPC_CALL(NavGotoBezierCustomConstructRPC, NavGotoBezierCustom, 0xdaecb927, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavGotoBezierCustom* c, float s, bool b, FullFloat x1, FullFloat y1, FullFloat x2, FullFloat y2,
                 float length) { c->local_construct2(b, s, x1, y1, x2, y2, length); }),
             float, bool, FullFloat, FullFloat, FullFloat, FullFloat, float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierCustomBeginRPC, NavGotoBezierCustom, 0x034a9d33, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezierCustom* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
