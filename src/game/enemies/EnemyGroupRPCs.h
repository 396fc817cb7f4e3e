/*
 * Lets a membership or intangibility change run on every peer, so that their copies of a group
 * agree.
 */
#pragma once
// The enemy group's remote-call records.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/EnemyGroup.h"

OQA_RPC(EnemyGroupAddMemberRPC, EnemyGroup, local_addMember, 0x504bfbdcu, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(EnemyGroupSetIntangibleRPC, EnemyGroup, local_setIntangible, 0x25b24b6fu, RPC::RUNS_EVERYWHERE, bool);
