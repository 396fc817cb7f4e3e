#pragma once
// The neutron gun's own shot record. Nothing sends it (shots travel in
// Weapon's record); it is registered so that the class registries of the
// peers match.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponNeutron.h"

OQA_RPC(WeaponNeutronFireRPC, WeaponNeutron, receiveFire, 0x996465feu, RPC::RUNS_EVERYWHERE, Vector, float);
