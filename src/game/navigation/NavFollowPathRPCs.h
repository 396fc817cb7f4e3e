#pragma once
// The remote calls of NavFollowPath.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/paths/HelperBezierPath.h"

// construct: the path, from, to, the easing, speed, bTimeBased.
OQA_RPC_CALL(NavFollowPathConstructRPC, NavFollowPath, 0xd0f96026, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavFollowPath* c, ReceivedPacket* received, HelperBezierPath* path, float from, float to,
                 int32_t easing, float speed, bool b) {
                 c->local_construct(received, path, easing, b, from, to, speed);
             }),
             HelperBezierPath*, float, float, CurveArg, float, bool);
OQA_RPC(NavFollowPathSetReverseFacingRPC, NavFollowPath, local_setReverseFacing, 0x7c531415, RPC::RUNS_EVERYWHERE,
        bool);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavFollowPathBeginRPC, NavFollowPath, 0xfe91d332, RPC::RUNS_EVERYWHERE,
             ([](NavFollowPath* c, ReceivedPacket* from, Vector p, float a, Enemy* f) {
                 c->local_begin(from, f, p, a);
             }),
             Vector, float, Enemy*);
