#pragma once
// The remote calls of CollectibleAtom.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/player/PlayerInfo.h"

OQA_RPC_CALL(CollectibleAtomConstructRPC, CollectibleAtom, 0xda4ce27c, RPC::RUNS_EVERYWHERE,
             ([](CollectibleAtom* atom, Vector where, PlayerInfo* reserved) {
                 atom->local_construct(reserved, where);
             }),
             Vector, PlayerInfo*);
