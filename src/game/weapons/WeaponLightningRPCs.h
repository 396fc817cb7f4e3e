#pragma once
// The lightning's own level record. Nothing sends it (levels travel in
// Weapon's record); it is registered so that the class registries match.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponLightning.h"

OQA_RPC(WeaponLightningSetPowerLevelRPC, WeaponLightning, local_setPowerLevel, 0xa4a7d3c2u, RPC::RUNS_EVERYWHERE,
        int32_t);
