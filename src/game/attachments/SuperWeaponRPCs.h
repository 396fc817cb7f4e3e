#pragma once
// The remote calls of SuperWeapon.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/SuperWeapon.h"
#include "game/framework/PlayerInfo.h"

OQA_RPC_NAMED(SuperWeaponSetPlayerOwnerRPC, SuperWeapon, setPlayerOwner, RPC::RUNS_EVERYWHERE, PlayerInfo*);
// The ship's position (x and y as halves, z 0) and heading (a half).
OQA_RPC_NAMED(SuperWeaponFireRPC, SuperWeapon, fire, RPC::RUNS_EVERYWHERE, Vector, float);
