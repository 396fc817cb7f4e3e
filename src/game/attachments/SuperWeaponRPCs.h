#pragma once
// The remote calls of SuperWeapon.
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/SuperWeapon.h"

OQA_RPC_NAMED(SuperWeaponSetPlayerOwnerRPC, SuperWeapon, setPlayerOwner, RPC::RUNS_EVERYWHERE, PlayerInfo*);
