#pragma once
// The remote call of VasePolypConvulsion: its set-up, run on the server and
// every client.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/scenery/VasePolypConvulsion.h"

OQA_RPC(VasePolypConvulsionConstructRPC, VasePolypConvulsion, local_construct, 0x16eeab66, RPC::RUNS_EVERYWHERE | RPC::ONCE,
        int32_t);
