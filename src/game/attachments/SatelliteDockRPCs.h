/*
 * Declares the records that bring a dock's construction, its change of satellite and its lock to
 * the matching local_ handlers on every peer; construction is also marked ONCE.
 */
#pragma once
// The remote calls of SatelliteDock.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/framework/PlayerInfo.h"

OQA_RPC_NAMED(SatelliteDockConstructRPC, SatelliteDock, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t, PlayerInfo*,
              SatelliteDock*, Vector);
OQA_RPC_NAMED(SatelliteDockSetSatelliteRPC, SatelliteDock, setSatellite, RPC::RUNS_EVERYWHERE, Satellite*);
OQA_RPC_NAMED(SatelliteDockSetLockedRPC, SatelliteDock, setLocked, RPC::RUNS_EVERYWHERE, bool);
