#pragma once
// The remote calls of GroupKillAfterN.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/GroupKillAfterN.h"

OQA_RPC(GroupKillAfterNConstructRPC, GroupKillAfterN, local_construct, 0x09915a80u, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t);
