#pragma once
// The remote calls of NavVelocity.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/navigation/NavVelocity.h"

// construct: the velocity, then bRemoveOutside.
OQA_RPC_CALL(NavVelocityConstructRPC, NavVelocity, 0x82ab5146, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavVelocity* c, Vector v, bool b) { c->local_construct(b, v); }), Vector, bool);
