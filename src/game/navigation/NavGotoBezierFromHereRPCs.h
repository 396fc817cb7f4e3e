#pragma once
// The remote calls of NavGotoBezierFromHere.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierFromHere.h"

// construct: speed, bTimeBased, the tangent length.
OQA_RPC_CALL(NavGotoBezierFromHereConstructRPC, NavGotoBezierFromHere, 0x88b87ab0, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavGotoBezierFromHere* c, float s, bool b, float length) { c->local_construct2(b, s, length); }),
             float, bool, float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierFromHereBeginRPC, NavGotoBezierFromHere, 0x73dfd7bc, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezierFromHere* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
