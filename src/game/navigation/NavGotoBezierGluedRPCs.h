#pragma once
// The remote calls of NavGotoBezierGlued.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierGlued.h"

// construct: speed, then bTimeBased.
OQA_RPC_CALL(NavGotoBezierGluedConstructRPC, NavGotoBezierGlued, 0x1504f40e, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavGotoBezierGlued* c, ReceivedPacket* from, float s, bool b) { c->local_construct(from, b, s); }),
             float, bool);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierGluedBeginRPC, NavGotoBezierGlued, 0x2346cf1a, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezierGlued* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
