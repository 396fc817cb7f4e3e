#pragma once
// The pilot chicken's own record for the attack handler it overrides;
// Enemy's record is the one sent and reaches the same handler.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/RazizorPilot.h"

OQA_RPC_NAMED(RazizorPilotAttackRPC, RazizorPilot, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
