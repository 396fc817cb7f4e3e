#pragma once
// The crazy beam's own level record. Nothing sends it (levels travel in
// Weapon's record); it is registered so that the class registries match.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponCrazy.h"

OQA_RPC(WeaponCrazySetPowerLevelRPC, WeaponCrazy, local_setPowerLevel, 0x5a1c7247u, RPC::RUNS_EVERYWHERE, int32_t);
