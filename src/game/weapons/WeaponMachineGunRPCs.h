#pragma once
// The machine gun's own shot and level records. Nothing sends them (shots and
// levels travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponMachineGun.h"

OQA_RPC(WeaponMachineGunFireRPC, WeaponMachineGun, receiveFire, 0x309731d2u, RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC(WeaponMachineGunSetPowerLevelRPC, WeaponMachineGun, local_setPowerLevel, 0xdd9896bdu, RPC::RUNS_EVERYWHERE,
        int32_t);
