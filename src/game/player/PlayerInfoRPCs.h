/*
 * Declares the record's remote calls, each tying an ID to a PlayerInfo handler and the types of
 * its arguments. Two flag sets give the direction: an owner's request goes from a client to the
 * server, while an every-peer call runs the handler on the server and the clients alike. Paint
 * uses both, with a request and a setter that carry the same arguments.
 */
#pragma once
// The remote calls of PlayerInfo. Flags 3 run on the server and every
// client; the owner's requests run on the server at a client's request.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Vector.h"
#include "game/player/PlayerInfo.h"

namespace playerinfo {
constexpr int EVERY_PEER = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;
// Leaves out RUNS_ON_CLIENTS, so what the other peers should see has to go out in a call of its
// own.
constexpr int OWNER_REQUEST = RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT;
}  // namespace playerinfo

// The argument types must match the handler's parameters in order.
OQA_RPC(PlayerInfoConstructRPC, PlayerInfo, local_construct, 0xF61B8701, playerinfo::EVERY_PEER, DWORDValue, int32_t,
        WideString<256>);
OQA_RPC(PlayerInfoSetIdentityRPC, PlayerInfo, local_setIdentity, 0x1DBC054D, playerinfo::EVERY_PEER, DWORDValue,
        WideString<256>);
OQA_RPC(PlayerInfoSendControlsRPC, PlayerInfo, local_setControls, 0xDD4682B6, playerinfo::OWNER_REQUEST, Vector, Vector,
        bool, bool, bool, int32_t, int32_t);
// The message argument is declared for 40 characters, against 256 for names.
OQA_RPC(PlayerInfoSendChatMessageRPC, PlayerInfo, local_sendChatMessage, 0x486A9AEB, playerinfo::OWNER_REQUEST,
        WideString<40>);
OQA_RPC(PlayerInfoRequestPaintColoursRPC, PlayerInfo, local_requestPaintColours, 0xFB6D0C99, playerinfo::OWNER_REQUEST,
        DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue);
OQA_RPC(PlayerInfoRequestPaintJobsRPC, PlayerInfo, local_requestPaintJobs, 0xE7AEE17A, playerinfo::OWNER_REQUEST,
        int32_t, int32_t, int32_t);
// Takes the same nine colours in the same order as the request above; keep both lists equal.
OQA_RPC(PlayerInfoSetPaintColoursRPC, PlayerInfo, local_setPaintColours, 0x846D1EE0, playerinfo::EVERY_PEER, DWORDValue,
        DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue);
OQA_RPC(PlayerInfoSetPaintJobsRPC, PlayerInfo, local_setPaintJobs, 0x847F3761, playerinfo::EVERY_PEER, int32_t, int32_t,
        int32_t);
OQA_RPC(PlayerInfoSetRemoteAimRPC, PlayerInfo, local_setRemoteAim, 0x15280033, playerinfo::EVERY_PEER, Vector);
OQA_RPC(PlayerInfoSetPingRPC, PlayerInfo, local_setPing, 0x9527E776, playerinfo::EVERY_PEER, float);
OQA_RPC(PlayerInfoSetLivesRPC, PlayerInfo, local_setLives, 0x39DC966B, playerinfo::EVERY_PEER, int32_t);
OQA_RPC(PlayerInfoSetExtraLifeRPC, PlayerInfo, local_setExtraLife, 0x473FD708, playerinfo::EVERY_PEER, int32_t,
        int32_t);
// Carries the points before handicaps, since local_addScore adds the percentage itself. Sending
// points already raised would count the handicaps twice.
OQA_RPC(PlayerInfoAddScoreRPC, PlayerInfo, local_addScore, 0x2B6A1CE1, playerinfo::EVERY_PEER, int32_t);
OQA_RPC(PlayerInfoGiveBonusRPC, PlayerInfo, local_giveBonus, 0x8221712E, playerinfo::EVERY_PEER, int32_t, int32_t);
OQA_RPC(PlayerInfoSetFoodRPC, PlayerInfo, local_setFood, 0x95228550, playerinfo::EVERY_PEER, int32_t);
OQA_RPC(PlayerInfoSetMissilesRPC, PlayerInfo, local_setMissiles, 0x1FD7388A, playerinfo::EVERY_PEER, int32_t);
