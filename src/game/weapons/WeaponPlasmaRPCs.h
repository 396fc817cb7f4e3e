#pragma once
// The plasma beam's own level record. Nothing sends it (levels travel in
// Weapon's record); it is registered so that the class registries match.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponPlasma.h"

OQA_RPC(WeaponPlasmaSetPowerLevelRPC, WeaponPlasma, local_setPowerLevel, 0x0932001cu, RPC::RUNS_EVERYWHERE, int32_t);
