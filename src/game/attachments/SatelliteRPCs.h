#pragma once
// The remote calls of Satellite.
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"

// Docks into the dock, or undocks with none.
OQA_RPC_NAMED(SatelliteDockRPC, Satellite, dock, RPC::RUNS_EVERYWHERE, SatelliteDock*);
