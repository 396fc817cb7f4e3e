#pragma once
// The swarm gun's own level and shot records. Nothing sends them (levels and
// shots travel in Weapon's records); they are registered so that the class
// registries of the peers match.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponSwarm.h"

OQA_RPC(WeaponSwarmSetPowerLevelRPC, WeaponSwarm, local_setPowerLevel, 0x052f2ce8u, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(WeaponSwarmFireRPC, WeaponSwarm, receiveFire, 0x03cf939du, RPC::RUNS_EVERYWHERE, Vector, float);
