/*
 * Ties HelperGrid handlers to record types that carry a call between peers, each with its own
 * 32-bit id and run mode RUNS_EVERYWHERE. The types after the run mode are the handler's wire
 * arguments, in the handler's parameter order. A handler's leading ReceivedPacket pointer is left
 * out of that list, since it describes the delivery and is not an argument.
 */
#pragma once
// The remote calls of HelperGrid.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/HelperGrid.h"

OQA_RPC(HelperGridBindToGroupRPC, HelperGrid, local_bindToGroup, 0x9b5b156eu, RPC::RUNS_EVERYWHERE, EnemyGroup*);
OQA_RPC(HelperGridApplyEditorSettingsRPC, HelperGrid, local_applyEditorSettings, 0xba2497cfu, RPC::RUNS_EVERYWHERE,
        int32_t);
OQA_RPC(HelperGridSetGridSizeRPC, HelperGrid, local_setGridSize, 0x4eed93d7u, RPC::RUNS_EVERYWHERE, int32_t, int32_t,
        float, float);
OQA_RPC(HelperGridSetKnotOrientationRPC, HelperGrid, local_setKnotOrientation, 0x19e669eeu, RPC::RUNS_EVERYWHERE, bool,
        bool);
OQA_RPC(HelperGridSetRadialGridRPC, HelperGrid, local_setRadialGrid, 0x2b86acd8u, RPC::RUNS_EVERYWHERE, float, float);
OQA_RPC(HelperGridSetWaveEffectRPC, HelperGrid, local_setWaveEffect, 0xbebbcc3cu, RPC::RUNS_EVERYWHERE, double, float,
        float, float, float, Vector, Vector, Vector, Vector);
// The bool comes last here, as in local_setRadialWaveEffect, while the public setRadialWaveEffect
// takes it first, so the order must be changed between the two.
OQA_RPC(HelperGridSetRadialWaveEffectRPC, HelperGrid, local_setRadialWaveEffect, 0xd4a9abd5u, RPC::RUNS_EVERYWHERE,
        double, Vector, float, float, float, float, bool);
OQA_RPC(HelperGridSetThicknessOffCenterRPC, HelperGrid, local_setThicknessOffCenter, 0x1d419613u, RPC::RUNS_EVERYWHERE,
        float);
OQA_RPC(HelperGridSetSineProfileRPC, HelperGrid, local_setSineProfile, 0x9a12b5c6u, RPC::RUNS_EVERYWHERE, float, float,
        float);
OQA_RPC(HelperGridSetDeformBezierAlignmentRPC, HelperGrid, local_setDeformBezierAlignment, 0xba4cb688u,
        RPC::RUNS_EVERYWHERE, float);
OQA_RPC(HelperGridRebuildRPC, HelperGrid, local_rebuild, 0x936a0c1du, RPC::RUNS_EVERYWHERE);
