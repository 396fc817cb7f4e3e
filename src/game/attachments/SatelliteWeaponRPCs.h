#pragma once
// The remote calls of SatelliteWeapon; the server sends them, every peer
// runs them.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/SatelliteWeapon.h"

// The satellite's position (x, y as halves; z arrives as 0) and heading.
OQA_RPC(SatelliteWeaponFireRPC, SatelliteWeapon, receiveFire, OQA_RPC_NAME_ID(SatelliteWeapon, fire),
        RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC(SatelliteWeaponPressTriggerRPC, SatelliteWeapon, local_onTriggerPressed,
        OQA_RPC_NAME_ID(SatelliteWeapon, pressTrigger), RPC::RUNS_EVERYWHERE);
OQA_RPC(SatelliteWeaponReleaseTriggerRPC, SatelliteWeapon, local_onTriggerReleased,
        OQA_RPC_NAME_ID(SatelliteWeapon, releaseTrigger), RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(SatelliteWeaponStartFiringRPC, SatelliteWeapon, startFiring, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(SatelliteWeaponStopFiringRPC, SatelliteWeapon, stopFiring, RPC::RUNS_EVERYWHERE);
