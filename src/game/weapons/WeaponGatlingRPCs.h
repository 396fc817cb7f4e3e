#pragma once
// The gatling's own shot record. Nothing sends it (shots travel in Weapon's
// record); it is registered so that the class registries of the peers match.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponGatling.h"

OQA_RPC(WeaponGatlingFireRPC, WeaponGatling, receiveFire, 0xd9bd1519u, RPC::RUNS_EVERYWHERE, Vector, float);
