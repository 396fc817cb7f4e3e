#pragma once
// The remote calls of ContextBackground.
#include <cstdint>

#include "engine/core/rpc/RPCRecordCall.h"
#include "game/scenery/ContextBackground.h"

// The four records, in this order after the class.
OQA_RPC(SetSceneryTypeRPC, ContextBackground, local_setSceneryType, 0xe7bb8169, RPC::RUNS_EVERYWHERE, int32_t);
// Wire: speed (half float), then the hyperspace bit.
OQA_RPC_CALL(SetScrollSpeedRPC, ContextBackground, 0xe72e8fb4, RPC::RUNS_EVERYWHERE,
             ([](ContextBackground* b, float speed, bool hyperspace) { b->local_setScrollSpeed(hyperspace, speed); }),
             float, bool);
OQA_RPC(SetScrollDirectionRPC, ContextBackground, local_setScrollDirection, 0x045f26f3, RPC::RUNS_EVERYWHERE,
        FullFloat);
OQA_RPC(SetStarfieldStyleRPC, ContextBackground, local_setStarfieldStyle, 0x93eab183, RPC::RUNS_EVERYWHERE, int32_t);
