#pragma once
// The laser's own level and shot records. Nothing sends them (levels and
// shots travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponLaser.h"

OQA_RPC(WeaponLaserSetPowerLevelRPC, WeaponLaser, local_setPowerLevel, 0x9e538eb5u, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(WeaponLaserFireRPC, WeaponLaser, receiveFire, 0xa46992cau, RPC::RUNS_EVERYWHERE, Vector, float);
