#pragma once
// The remote calls of CollisionCircle; each runs on the server and every client.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"

// attach: owner, offset (x and y), radius.
OQA_RPC(CircleAttachRPC, CollisionCircle, local_attach, 0x37802968, RPC::RUNS_EVERYWHERE, GameObject*, Vector, float);
OQA_RPC(CircleSetEnabledRPC, CollisionCircle, local_setEnabled, 0x9CBDAD4B, RPC::RUNS_EVERYWHERE, bool);
OQA_RPC(CircleSetPassiveRPC, CollisionCircle, local_setPassive, 0x5B4FA9D5, RPC::RUNS_EVERYWHERE, bool);
OQA_RPC(CircleSetPrimaryRPC, CollisionCircle, local_setPrimary, 0xD9551433, RPC::RUNS_EVERYWHERE, bool);
OQA_RPC(CircleSetDamageFactorRPC, CollisionCircle, local_setDamageFactor, 0xD03C4A96, RPC::RUNS_EVERYWHERE, float);
// broadcastDamage: attacker, amount, type mask, capped, position (x and y).
OQA_RPC(CircleBroadcastDamageRPC, CollisionCircle, local_broadcastDamage, 0x2377703A, RPC::RUNS_EVERYWHERE, GameObject*,
        int32_t, int32_t, bool, Vector);
