#pragma once
// The ion gun's own shot record. Nothing sends it (shots travel in Weapon's
// record); it is registered so that the class registries of the peers match.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/weapons/WeaponIon.h"

OQA_RPC(WeaponIonFireRPC, WeaponIon, receiveFire, 0xdd8c0839u, RPC::RUNS_EVERYWHERE, Vector, float);
