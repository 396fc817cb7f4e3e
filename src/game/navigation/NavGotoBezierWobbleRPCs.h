#pragma once
// The remote calls of NavGotoBezierWobble.
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/navigation/NavGotoBezierWobble.h"

// construct: speed, bTimeBased, amplitude, frequency, phase, tilt.
OQA_RPC_CALL(NavGotoBezierWobbleConstructRPC, NavGotoBezierWobble, 0x923e404e, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](NavGotoBezierWobble* c, float s, bool b, float amplitude, double frequency, float phase, float tilt) {
                 c->local_construct2(b, s, amplitude, frequency, phase, tilt);
             }),
             float, bool, float, double, float, float);
