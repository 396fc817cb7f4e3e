#pragma once
// The hyper gun's own shot and level records. Nothing sends them (shots and
// levels travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponHyperGun.h"

OQA_RPC(WeaponHyperGunFireRPC, WeaponHyperGun, receiveFire, 0x38577fc5u, RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC(WeaponHyperGunSetPowerLevelRPC, WeaponHyperGun, local_setPowerLevel, 0xa1074610u, RPC::RUNS_EVERYWHERE,
        int32_t);
