#pragma once
// The remote calls of Weapon.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/PlayerInfo.h"
#include "game/weapons/Weapon.h"

OQA_RPC(WeaponSetPlayerOwnerRPC, Weapon, setPlayerOwner, 0xe1c7fa72u, RPC::RUNS_EVERYWHERE, PlayerInfo*);
// One shot: the position's x and y and the angle as halves; z arrives as 0.
OQA_RPC(WeaponFireRPC, Weapon, receiveFire, 0x93cbbdf3u, RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC(WeaponSetPowerLevelRPC, Weapon, local_setPowerLevel, 0x680757feu, RPC::RUNS_EVERYWHERE, int32_t);
