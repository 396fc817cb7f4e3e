#pragma once
// The remote calls of NetRootObject; each runs its handler on every peer.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRootObject.h"

// netDelete: the object leaves the role and is destroyed; nothing for NULL.
OQA_RPC(NetDeleteRPC, NetRootObject, local_netDelete, 0x4472ef3a, RPC::RUNS_EVERYWHERE, OqaBase*);
// seedRandom: seeds the current role's shared generator; the seed travels
// as 4 raw bytes.
OQA_RPC(RandomSeedRPC, NetRootObject, local_seedRandom, 0xcfad751b, RPC::RUNS_EVERYWHERE, DWORDValue);
