#pragma once
// The remote calls of SuperWeaponDefault: its own record of the launch
// (the weapon's tick sends SuperWeapon's).
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/SuperWeaponDefault.h"

OQA_RPC_NAMED(SuperWeaponDefaultFireRPC, SuperWeaponDefault, fire, RPC::RUNS_EVERYWHERE, Vector, float);
