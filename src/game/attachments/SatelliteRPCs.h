#pragma once
// The remote calls of Satellite.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"

// The position (x, y); the drift is drawn on every peer.
OQA_RPC_NAMED(SatelliteConstructRPC, Satellite, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector);
// Docks into the dock, or undocks with none.
OQA_RPC_NAMED(SatelliteDockRPC, Satellite, dock, RPC::RUNS_EVERYWHERE, SatelliteDock*);
// The kick and its return speed.
OQA_RPC_NAMED(SatelliteSetRecoilRPC, Satellite, setRecoil, RPC::RUNS_EVERYWHERE, float, float);
// The position and the velocity (x, y each).
OQA_RPC_NAMED(SatelliteSetMotionRPC, Satellite, setMotion, RPC::RUNS_EVERYWHERE, Vector, Vector);
OQA_RPC_NAMED(SatelliteOutOfAmmoRPC, Satellite, outOfAmmo, RPC::RUNS_EVERYWHERE);
