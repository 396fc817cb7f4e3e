#pragma once
// The remote calls of CollectibleAtom.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"

// The position travels before the reserved player.
OQA_RPC_CALL(CollectibleAtomConstructRPC, CollectibleAtom, 0xda4ce27c, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](CollectibleAtom* atom, Vector where, PlayerInfo* reserved) {
                 atom->local_construct(reserved, where);
             }),
             Vector, PlayerInfo*);
// Registered and never sent: the touch test sends Collectible's collect.
OQA_RPC(CollectibleAtomCollectRPC, CollectibleAtom, local_collect, 0x6bef305a, RPC::RUNS_EVERYWHERE, CollisionCircle*);
