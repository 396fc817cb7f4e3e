#pragma once
// The remote calls of PlayerInfo. RUNS_EVERYWHERE ones run on the server and every
// client; the owner's requests run on the server at a client's request.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"

namespace playerinfo {
constexpr int OWNER_REQUEST = RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT | RPC::OWNER_ONLY;
// What a player makes by hand, and the server passes on to every client: as
// often a second as a person makes it.
constexpr int BY_HAND = OWNER_REQUEST | RPC::perSecond(3);
// Sent every network tick until the server's colours arrive (a round trip).
constexpr int PAINT_REQUEST = OWNER_REQUEST | RPC::perSecond(4);
}  // namespace playerinfo

OQA_RPC(PlayerInfoConstructRPC, PlayerInfo, local_construct, 0xF61B8701, RPC::RUNS_EVERYWHERE | RPC::ONCE, DWORDValue, int32_t,
        WideString<256>);
OQA_RPC(PlayerInfoSetIdentityRPC, PlayerInfo, local_setIdentity, 0x1DBC054D, RPC::RUNS_EVERYWHERE, DWORDValue,
        WideString<256>);
OQA_RPC(PlayerInfoSendControlsRPC, PlayerInfo, local_setControls, 0xDD4682B6, playerinfo::OWNER_REQUEST, Vector, Vector,
        bool, bool, bool, int32_t, int32_t);
OQA_RPC(PlayerInfoSendChatMessageRPC, PlayerInfo, local_sendChatMessage, 0x486A9AEB, playerinfo::BY_HAND,
        WideString<40>);
OQA_RPC(PlayerInfoRequestPaintColoursRPC, PlayerInfo, local_requestPaintColours, 0xFB6D0C99, playerinfo::PAINT_REQUEST,
        DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue);
OQA_RPC(PlayerInfoRequestPaintJobsRPC, PlayerInfo, local_requestPaintJobs, 0xE7AEE17A, playerinfo::PAINT_REQUEST,
        int32_t, int32_t, int32_t);
OQA_RPC(PlayerInfoSetPaintColoursRPC, PlayerInfo, local_setPaintColours, 0x846D1EE0, RPC::RUNS_EVERYWHERE, DWORDValue,
        DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue, DWORDValue);
OQA_RPC(PlayerInfoSetPaintJobsRPC, PlayerInfo, local_setPaintJobs, 0x847F3761, RPC::RUNS_EVERYWHERE, int32_t, int32_t,
        int32_t);
OQA_RPC(PlayerInfoSetRemoteAimRPC, PlayerInfo, local_setRemoteAim, 0x15280033, RPC::RUNS_EVERYWHERE, Vector);
OQA_RPC(PlayerInfoSetPingRPC, PlayerInfo, local_setPing, 0x9527E776, RPC::RUNS_EVERYWHERE, float);
OQA_RPC(PlayerInfoSetLivesRPC, PlayerInfo, local_setLives, 0x39DC966B, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(PlayerInfoSetExtraLifeRPC, PlayerInfo, local_setExtraLife, 0x473FD708, RPC::RUNS_EVERYWHERE, int32_t, int32_t);
OQA_RPC(PlayerInfoAddScoreRPC, PlayerInfo, local_addScore, 0x2B6A1CE1, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(PlayerInfoGiveBonusRPC, PlayerInfo, local_giveBonus, 0x8221712E, RPC::RUNS_EVERYWHERE, int32_t, int32_t);
OQA_RPC(PlayerInfoSetFoodRPC, PlayerInfo, local_setFood, 0x95228550, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(PlayerInfoSetMissilesRPC, PlayerInfo, local_setMissiles, 0x1FD7388A, RPC::RUNS_EVERYWHERE, int32_t);

// A game object's owning player; beside the player's records, where their
// class is known. Registered under GameObject's name.
OQA_RPC_NAMED(GameObjectSetPlayerOwnerRPC, GameObject, setPlayerOwner, RPC::RUNS_EVERYWHERE, PlayerInfo*);
