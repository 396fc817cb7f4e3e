#pragma once
// The remote calls of SpinShield.
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/attachments/SpinShield.h"
#include "game/framework/PlayerInfo.h"

// The owner, the orbit radius, the angular speed and the angle offset.
OQA_RPC_NAMED(SpinShieldConstructRPC, SpinShield, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*, float, float, float);
// The server's orbit angle, to the clients.
OQA_RPC_NAMED(SpinShieldSetOrbitAngleRPC, SpinShield, setOrbitAngle, RPC::RUNS_ON_CLIENTS, float);
// Registered; the crash test sends GameObject's record.
OQA_RPC_NAMED(SpinShieldOnCrashRPC, SpinShield, onCrash, RPC::RUNS_EVERYWHERE, CollisionCircle*, CollisionCircle*);
