#pragma once
// The remote calls of the ice boss's figure, fight and cubes; each runs on
// the server and every client, registered under the hash of "RPC_" + the
// class + "_" + the sender's name. In play the cubes' death calls come
// through the enemy's records and the state changes through the game
// object's; these reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCArgument.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/bosses/BossIce.h"
#include "game/bosses/BossIceA.h"
#include "game/bosses/BossIceCube.h"
#include "game/framework/GameObject.h"

OQA_RPC(BossIceConstructRPC, BossIce, local_construct, OQA_RPC_NAME_ID(BossIce, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC(BossIceAConstructRPC, BossIceA, local_construct, OQA_RPC_NAME_ID(BossIceA, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// (position, kind).
OQA_RPC_NAMED(BossIceAAttackRPC, BossIceA, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
OQA_RPC_NAMED(BossIceAOnStateChangeRPC, BossIceA, onStateChange, RPC::RUNS_EVERYWHERE);
// (part index 0-4, local x, local y, scale).
OQA_RPC_CALL_NAMED(BossIceCubeConstructRPC, BossIceCube, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BossIceCube* c, ReceivedPacket* from, IntIn<0, BossIceCube::PARTS - 1> part, float x, float y,
                       float s) { c->local_construct(from, x, y, s, part); }),
                   IntIn<0, BossIceCube::PARTS - 1>, float, float, float);
OQA_RPC_NAMED(BossIceCubeOnDeathRPC, BossIceCube, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(BossIceCubeOnStateChangeRPC, BossIceCube, onStateChange, RPC::RUNS_EVERYWHERE);
