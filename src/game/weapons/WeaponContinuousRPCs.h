#pragma once
// A beam burst's start and end, run on the server and every client; only
// the target travels.
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponContinuous.h"

OQA_RPC(WeaponContinuousStartFiringRPC, WeaponContinuous, local_startFiring, 0xbe0d5dd5u, RPC::RUNS_EVERYWHERE);
OQA_RPC(WeaponContinuousStopFiringRPC, WeaponContinuous, local_stopFiring, 0x9a8ad3cdu, RPC::RUNS_EVERYWHERE);
