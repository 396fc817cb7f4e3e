/*
 * Declares the remote calls that run the local_ handlers of HelperBezierPath, each with an
 * identifier, flags and argument types.
 */
#pragma once
// The remote calls of HelperBezierPath.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"

// The style's range is stated here because local_construct stores it unchecked.
OQA_RPC(HelperBezierPathConstructRPC, HelperBezierPath, local_construct, 0xe0665110u, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        IntIn<BezierPath::STYLE_CUBIC, BezierPath::STYLE_MIXED>, float, float);
OQA_RPC(HelperBezierPathSetLoopingRPC, HelperBezierPath, local_setLooping, 0xb04bbe7au, RPC::RUNS_EVERYWHERE, bool);
// The handler's leading ReceivedPacket parameter is not listed among the arguments.
OQA_RPC(HelperBezierPathAddKnotRPC, HelperBezierPath, local_addKnot, 0xd53c921eu, RPC::RUNS_EVERYWHERE, Vector, Vector);
OQA_RPC(HelperBezierPathCloseLoopRPC, HelperBezierPath, local_closeLoop, 0x6776b13bu, RPC::RUNS_EVERYWHERE);
