/*
 * Ties four MyRootObject handlers to call records, each with its own number and flags for where it
 * runs: overlay changes on every peer, finish requests on the server, system messages on clients.
 */
#pragma once
// The remote calls of MyRootObject.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/MyRootObject.h"

OQA_RPC(SetContextOverlayRPC, MyRootObject, local_setContextOverlay, 0xc730e76f, RPC::RUNS_EVERYWHERE, ContextOverlay*);
OQA_RPC(CloseContextOverlayRPC, MyRootObject, local_closeContextOverlay, 0x71539314, RPC::RUNS_EVERYWHERE);
OQA_RPC(FinishOverlayRPC, MyRootObject, local_finishOverlay, 0x3454081d,
        RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT | RPC::PLAYERS_ONLY | RPC::perSecond(4), int32_t);
// The text travels as a WideString of 256, matching the cut addSystemMessage makes.
OQA_RPC(AddSystemMessageRPC, MyRootObject, local_addSystemMessage, 0x58a6fe57,
        RPC::RUNS_ON_CLIENTS | RPC::perSecond(MyRootObject::SYSTEMMESSAGESPERSECOND), WideString<256>, bool);
