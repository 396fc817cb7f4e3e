#pragma once
// The uzi's own level and shot records. Nothing sends them (levels and
// shots travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponUzi.h"

OQA_RPC(WeaponUziSetPowerLevelRPC, WeaponUzi, local_setPowerLevel, 0x0ab8a4f6u, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(WeaponUziFireRPC, WeaponUzi, receiveFire, 0x33b8d3ebu, RPC::RUNS_EVERYWHERE, Vector, float);
