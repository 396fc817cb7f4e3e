#pragma once
// The fork gun's own shot record. Nothing sends it (shots travel in Weapon's
// record); it is registered so that the class registries of the peers match.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponFork.h"

OQA_RPC(WeaponForkFireRPC, WeaponFork, receiveFire, 0x80fe2205u, RPC::RUNS_EVERYWHERE, Vector, float);
