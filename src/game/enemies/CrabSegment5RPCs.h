#pragma once
// The remote calls of the crab arm's links; each runs on the server and
// every client, registered under the hash of "RPC_<class>_" + the sender's
// name. Each link kind registers its own construct record.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/CrabSegment5.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabSegment5Metal.h"
#include "game/framework/PlayerInfo.h"

// The wire carries (position, scale, chainScale, mirrored).
#define OQA_CRAB_SEGMENT_CONSTRUCT(Record, Cls)                                                                   \
    OQA_RPC_CALL_NAMED(                                                                                           \
        Record, Cls, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,                                                 \
        ([](Cls* s, ReceivedPacket* from, Vector where, float newScale, float newChainScale, bool bNewMirrored) { \
            s->local_construct(from, bNewMirrored, where, newScale, newChainScale);                               \
        }),                                                                                                       \
        Vector, float, float, bool)
OQA_CRAB_SEGMENT_CONSTRUCT(CrabSegment5ConstructRPC, CrabSegment5);
OQA_CRAB_SEGMENT_CONSTRUCT(CrabSegment5MetalConstructRPC, CrabSegment5Metal);
OQA_CRAB_SEGMENT_CONSTRUCT(CrabSegment5LaunchConstructRPC, CrabSegment5Launch);
#undef OQA_CRAB_SEGMENT_CONSTRUCT

// (angle, delay in seconds, speed in progress per second).
OQA_RPC_NAMED(CrabSegment5SetAngleRPC, CrabSegment5, setAngle, RPC::RUNS_EVERYWHERE, float, double, float);
OQA_RPC_NAMED(CrabSegment5LaunchSetCargoTypeRPC, CrabSegment5Launch, setCargoType, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC_NAMED(CrabSegment5LaunchSetTargetPlayerRPC, CrabSegment5Launch, setTargetPlayer, RPC::RUNS_EVERYWHERE,
              PlayerInfo*);
// (apex, launch angle).
OQA_RPC_NAMED(CrabSegment5LaunchLaunchCargoRPC, CrabSegment5Launch, launchCargo, RPC::RUNS_EVERYWHERE, Vector, float);
OQA_RPC_NAMED(CrabSegment5LaunchSetLaunchNowRPC, CrabSegment5Launch, setLaunchNow, RPC::RUNS_EVERYWHERE, bool);
