#pragma once
// The remote calls of NavAttack.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavAttack.h"

OQA_RPC(NavAttackConstructRPC, NavAttack, local_construct, 0x8bf7f7c5, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t);
