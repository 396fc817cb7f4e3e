#pragma once
// The remote calls of NavLissajous.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavLissajous.h"

OQA_RPC(NavLissajousConstructRPC, NavLissajous, local_construct, 0x25611968, RPC::RUNS_EVERYWHERE | RPC::ONCE, float, float, float,
        float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavLissajousBeginRPC, NavLissajous, 0xbfb7ae74, RPC::RUNS_EVERYWHERE,
             ([](NavLissajous* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
