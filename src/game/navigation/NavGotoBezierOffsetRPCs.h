/*
 * Passes the off-centre and squeeze settings to every peer, where each record calls its setter on
 * NavGotoBezierOffset.
 */
#pragma once
// The remote calls of NavGotoBezierOffset.
#include <cstdint>

#include "engine/core/rpc/RPCRecordCall.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierOffset.h"

// Both: start, stop, then the curve.
OQA_RPC_CALL(NavGotoBezierOffsetSetOffCenterRPC, NavGotoBezierOffset, 0xfc072063, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezierOffset* c, ReceivedPacket* from, float start, float stop, int32_t kind) {
                 // The record carries the curve last, but the handler takes it before start and
                 // stop. Numbers convert silently between int and float, so swapped arguments
                 // would still compile.
                 c->local_setOffCenter(from, kind, start, stop);
             }),
             float, float, CurveArg);
OQA_RPC_CALL(NavGotoBezierOffsetSetSqueezeRPC, NavGotoBezierOffset, 0x51c12fc9, RPC::RUNS_EVERYWHERE,
             ([](NavGotoBezierOffset* c, ReceivedPacket* from, float start, float stop, int32_t kind) {
                 c->local_setSqueeze(from, kind, start, stop);
             }),
             float, float, CurveArg);
