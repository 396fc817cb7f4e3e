/*
 * Binds each remote call to one local_ handler of PlayerObject through an id, flags for the peers
 * that run it and the types of its arguments. The types follow the handler's parameters in order,
 * but a leading ReceivedPacket* is left out of the list.
 */
#pragma once
// The remote calls of PlayerObject.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/weapons/Weapon.h"

OQA_RPC(PlayerObjectConstructRPC, PlayerObject, local_construct, 0x40a3bdec, RPC::RUNS_EVERYWHERE | RPC::ONCE, PlayerInfo*);
// The ship's own circle goes first, then the other one; both have the same type, so the compiler
// would not notice a swap.
OQA_RPC(PlayerObjectCrashRPC, PlayerObject, local_onCrash, 0x0279228f, RPC::RUNS_EVERYWHERE, CollisionCircle*,
        CollisionCircle*);
OQA_RPC(PlayerObjectSetRecoilRPC, PlayerObject, local_setRecoil, 0x841a31c6, RPC::RUNS_EVERYWHERE, float, float);
// Clients only; textId >= 1 picks the language text, else text.
OQA_RPC(PlayerObjectSayRPC, PlayerObject, local_say, 0x2519647c, RPC::RUNS_ON_CLIENTS, int32_t, WideString<256>,
        double);
// Clients only, sent by the tick each network tick.
OQA_RPC(PlayerObjectSyncPositionRPC, PlayerObject, local_syncPosition, 0xb28b68c7, RPC::RUNS_ON_CLIENTS, Vector, bool);
OQA_RPC(PlayerObjectOnStateChangeRPC, PlayerObject, local_onStateChange, 0xda09aeab, RPC::RUNS_EVERYWHERE);
OQA_RPC(PlayerObjectSetShipPositionRPC, PlayerObject, local_setShipPosition, 0x298a6c14, RPC::RUNS_EVERYWHERE, Vector);
OQA_RPC(PlayerObjectSetHeatRPC, PlayerObject, local_setHeat, 0xc2afc840, RPC::RUNS_EVERYWHERE, float);
OQA_RPC(PlayerObjectSetOverheatedRPC, PlayerObject, local_setOverheated, 0xbc5dc25a, RPC::RUNS_EVERYWHERE, bool);
// The type's range ends one below NO_TYPE, so NO_TYPE itself is outside it.
OQA_RPC(PlayerObjectInstallWeaponRPC, PlayerObject, local_installWeapon, 0x90a00ca8, RPC::RUNS_EVERYWHERE,
        IntIn<0, Weapon::NO_TYPE - 1>, int32_t);
// The argument is a duration in seconds, not an end time.
OQA_RPC(PlayerObjectGiveInvulnerabilityRPC, PlayerObject, local_giveInvulnerability, 0x6013ddb3, RPC::RUNS_EVERYWHERE,
        double);
