#pragma once
// The remote calls of Thunder; each runs on the server and every client,
// registered under the hash of "RPC_Thunder_" + the sender's name. The
// state-change record is the thunder's own for the hook it overrides;
// GameObject's record is the one sent.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Thunder.h"

OQA_RPC_NAMED(ThunderConstructRPC, Thunder, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t);
OQA_RPC_NAMED(ThunderSetPathRPC, Thunder, setPath, RPC::RUNS_EVERYWHERE, Vector, Vector, Vector, Vector);
OQA_RPC_NAMED(ThunderOnStateChangeRPC, Thunder, onStateChange, RPC::RUNS_EVERYWHERE);
