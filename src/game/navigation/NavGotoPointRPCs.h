#pragma once
// The remote calls of NavGotoPoint.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoPoint.h"

// construct: speed, bTimeBased, then the target.
OQA_RPC_CALL(NavGotoPointConstructRPC, NavGotoPoint, 0xe8c8bc61, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavGotoPoint* c, float s, bool b, Vector t) { c->local_construct2(b, s, t); }), float, bool, Vector);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoPointBeginRPC, NavGotoPoint, 0x06ab3a6d, RPC::RUNS_EVERYWHERE,
             ([](NavGotoPoint* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
