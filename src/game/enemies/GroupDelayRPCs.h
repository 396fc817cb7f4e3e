/*
 * Binds GroupDelay's construct, member and intangible handlers to records with fixed ids that run
 * on every peer.
 */
#pragma once
// The remote calls of GroupDelay.
#include <cstdint>

#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GroupDelay.h"

// The doubles travel first, then the count and the flag; the lambda puts them into
// local_construct's order, so the type list and the lambda must change together.
OQA_RPC_CALL(GroupDelayConstructRPC, GroupDelay, 0xf4410524u, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](GroupDelay* g, ReceivedPacket* from, double initial, double min, double max, int32_t count,
                 bool bForce) {
                 g->local_construct(from, count, bForce, initial, min, max);
             }),
             double, double, double, int32_t, bool);
OQA_RPC(GroupDelayAddMemberRPC, GroupDelay, local_addMember, 0x3d31c16du, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(GroupDelaySetIntangibleRPC, GroupDelay, local_setIntangible, 0x8c19f080u, RPC::RUNS_EVERYWHERE, bool);
