/*
 * Binds the segment's setup call to local_setup, carrying the path, start vertex and end vertex in
 * that order.
 */
#pragma once
// The remote call of EditorBezierSegment.
#include "engine/core/rpc/RPCRecord.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierSegment.h"
#include "game/level/EditorBezierVertex.h"

OQA_RPC(BezierSegmentSetupRPC, EditorBezierSegment, local_setup, 0xe7ed8d03, RPC::RUNS_EVERYWHERE, EditorBezierPath*,
        EditorBezierVertex*, EditorBezierVertex*);
