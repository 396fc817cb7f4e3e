#pragma once
// The remote calls of the crab arms; each runs on the server and every
// client, registered under the hash of "RPC_<class>_" + the sender's name.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/CrabTentacle5.h"
#include "game/enemies/CrabTentacle5Launch.h"

// The wire carries (position, angle, arm type).
OQA_RPC_CALL_NAMED(CrabTentacle5ConstructRPC, CrabTentacle5, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](CrabTentacle5* t, ReceivedPacket* from, Vector where, float angle, int32_t armType) {
                       t->local_construct(from, armType, where, angle);
                   }),
                   Vector, float, int32_t);
OQA_RPC_CALL_NAMED(CrabTentacle5LaunchConstructRPC, CrabTentacle5Launch, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](CrabTentacle5Launch* t, ReceivedPacket* from, Vector where, float angle, int32_t armType) {
                       t->local_construct(from, armType, where, angle);
                   }),
                   Vector, float, int32_t);
// (link 1, link 2, link 3, every further link, speed).
OQA_RPC_NAMED(CrabTentacle5SetPoseRPC, CrabTentacle5, setPose, RPC::RUNS_EVERYWHERE, float, float, float, float,
              float);
// (swing speed, delay in seconds, throws, cargo to load).
OQA_RPC_NAMED(CrabTentacle5LaunchLaunchRPC, CrabTentacle5Launch, launch, RPC::RUNS_EVERYWHERE, float, double,
              int32_t, int32_t);
// Registered; state changes arrive through GameObject's record.
OQA_RPC_NAMED(CrabTentacle5LaunchOnStateChangeRPC, CrabTentacle5Launch, onStateChange, RPC::RUNS_EVERYWHERE);
