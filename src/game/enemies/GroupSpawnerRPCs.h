/*
 * Binds GroupSpawner's handlers to records with fixed ids. Construction, membership, limits and
 * vanishing run on every peer, the release effect on clients.
 */
#pragma once
// The remote calls of GroupSpawner.
#include <cstdint>

#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GroupSpawner.h"

// The three doubles travel before the two counts, while local_construct takes the counts first;
// the lambda swaps them. Both counts are int32_t, so mixing them up would still compile.
OQA_RPC_CALL(GroupSpawnerConstructRPC, GroupSpawner, 0x0b890e15u, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](GroupSpawner* s, ReceivedPacket* from, double initial, double pause, double separation,
                 int32_t perCycle, int32_t count) {
                 s->local_construct(from, perCycle, count, initial, pause, separation);
             }),
             double, double, double, int32_t, int32_t);
OQA_RPC(GroupSpawnerAddMemberRPC, GroupSpawner, local_addMember, 0xfcea08feu, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(GroupSpawnerSetIntangibleRPC, GroupSpawner, local_setIntangible, 0x8c631791u, RPC::RUNS_EVERYWHERE, bool);
OQA_RPC(GroupSpawnerSetActiveLimitRPC, GroupSpawner, local_setActiveLimit, 0x356eb21cu, RPC::RUNS_EVERYWHERE, int32_t,
        int32_t);
// Not run on a server, where the handler would return at once anyway.
OQA_RPC(GroupSpawnerSpawnEffectRPC, GroupSpawner, local_spawnEffect, 0x73ed9327u, RPC::RUNS_ON_CLIENTS);
OQA_RPC(GroupSpawnerVanishRPC, GroupSpawner, local_vanish, 0x9cb42256u, RPC::RUNS_EVERYWHERE);
