/*
 * Ties collecting and reserving a collectible to its local_ handlers, run everywhere, each with
 * one pointer argument naming the circle or player.
 */
#pragma once
// The remote calls of Collectible.
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/Collectible.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"

OQA_RPC(CollectibleCollectRPC, Collectible, local_collect, 0xd4e20bc8, RPC::RUNS_EVERYWHERE, CollisionCircle*);
OQA_RPC(CollectibleSetReservedPlayerRPC, Collectible, local_setReservedPlayer, 0x3de645cd, RPC::RUNS_EVERYWHERE,
        PlayerInfo*);
