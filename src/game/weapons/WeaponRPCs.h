#pragma once
// The remote calls of Weapon.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/weapons/Weapon.h"

OQA_RPC(WeaponSetPlayerOwnerRPC, Weapon, setPlayerOwner, 0xe1c7fa72u, RPC::RUNS_EVERYWHERE, PlayerInfo*);
OQA_RPC(WeaponSetPowerLevelRPC, Weapon, local_setPowerLevel, 0x680757feu, RPC::RUNS_EVERYWHERE, int32_t);
