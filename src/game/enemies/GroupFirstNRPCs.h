/*
 * Binds GroupFirstN's handlers to records with fixed ids that run on every peer; the construct
 * record is also marked to run once.
 */
#pragma once
// The remote calls of GroupFirstN.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GroupFirstN.h"

OQA_RPC(GroupFirstNConstructRPC, GroupFirstN, local_construct, 0x2d5d97abu, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t);
OQA_RPC(GroupFirstNAddMemberRPC, GroupFirstN, local_addMember, 0x53e20054u, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(GroupFirstNSetIntangibleRPC, GroupFirstN, local_setIntangible, 0xe8c8d3e7u, RPC::RUNS_EVERYWHERE, bool);
