#pragma once
// The remote calls of AddonPanShield.
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/attachments/AddonPanShield.h"
#include "game/framework/PlayerInfo.h"

// The owner, the orbit radius, the angular speed and the angle offset.
OQA_RPC_NAMED(AddonPanShieldConstructRPC, AddonPanShield, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, float, float,
              float);
// The server's orbit angle, to the clients.
OQA_RPC_NAMED(AddonPanShieldSetOrbitAngleRPC, AddonPanShield, setOrbitAngle, RPC::RUNS_ON_CLIENTS, float);
// Registered; the crash test sends GameObject's record.
OQA_RPC_NAMED(AddonPanShieldOnCrashRPC, AddonPanShield, onCrash, RPC::RUNS_EVERYWHERE, CollisionCircle*,
              CollisionCircle*);
