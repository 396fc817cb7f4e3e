#pragma once
// The remote calls of IceRock; each runs on the server and every client,
// registered under the hash of "RPC_IceRock_" + the sender's name. The
// construct call's position carries the depth as z, which travels as 0.
// The death record is the rock's own for the handler it overrides; Enemy's
// record is the one sent and reaches the same handler.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/IceRock.h"
#include "game/framework/GameObject.h"

OQA_RPC_CALL_NAMED(IceRockConstructRPC, IceRock, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](IceRock* r, ReceivedPacket* from, int32_t size, Vector where, float speed, float heading) {
                       r->local_construct(from, size, where, where.z, speed, heading);
                   }),
                   int32_t, Vector, float, float);
OQA_RPC_NAMED(IceRockBounceRPC, IceRock, bounce, RPC::RUNS_EVERYWHERE | RPC::ONCE_A_PAYLOAD, Vector, Vector, float);
OQA_RPC_NAMED(IceRockOnDeathRPC, IceRock, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
