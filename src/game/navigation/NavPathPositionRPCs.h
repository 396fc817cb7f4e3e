/*
 * Constructs a path position on every peer from a path and a fraction.
 */
#pragma once
// The remote calls of NavPathPosition.
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavPathPosition.h"
#include "game/paths/HelperBezierPath.h"

OQA_RPC(NavPathPositionConstructRPC, NavPathPosition, local_construct, 0xec0ed125, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        HelperBezierPath*, float);
