#pragma once
// The corn gun's own shot and level records. Nothing sends them (shots and
// levels travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponCorn.h"

OQA_RPC(WeaponCornFireRPC, WeaponCorn, receiveFire, 0x2a8848e5u, RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC(WeaponCornSetPowerLevelRPC, WeaponCorn, local_setPowerLevel, 0xd67c5330u, RPC::RUNS_EVERYWHERE, int32_t);
