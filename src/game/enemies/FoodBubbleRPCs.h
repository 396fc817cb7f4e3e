#pragma once
// The remote calls of FoodBubble, registered under the hash of
// "RPC_FoodBubble_" + the sender's name. Hits arrive through Enemy's
// zero-damage record, so the bubble's own stays unsent. A peer's food type
// outside 0-9 is refused before the handler runs.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCArgument.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/FoodBubble.h"
#include "game/framework/GameObject.h"

OQA_RPC(FoodBubbleConstructRPC, FoodBubble, local_construct, OQA_RPC_NAME_ID(FoodBubble, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE, IntIn<0, FoodBubble::NUM_FOOD_TYPES - 1>);
OQA_RPC_NAMED(FoodBubbleOnZeroDamageTakenRPC, FoodBubble, onZeroDamageTaken, RPC::RUNS_EVERYWHERE, GameObject*,
              Vector);
