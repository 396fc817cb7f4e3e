/*
 * Constructs a queued path position on every peer from path, first fraction and spacing.
 */
#pragma once
// The remote calls of NavPathQueue.
#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavPathQueue.h"
#include "game/paths/HelperBezierPath.h"

OQA_RPC(NavPathQueueConstructRPC, NavPathQueue, local_construct2, 0x3bda8a04, RPC::RUNS_EVERYWHERE, HelperBezierPath*,
        float, float);
