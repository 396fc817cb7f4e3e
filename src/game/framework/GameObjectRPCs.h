#pragma once
// The remote calls of GameObject; each runs on the server and every client,
// registered under the hash of "RPC_GameObject_" + the sender's name.
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Vector.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/player/PlayerInfo.h"

OQA_RPC(GameObjectSetPlayerOwnerRPC, GameObject, local_setPlayerOwner, hashClassName(L"RPC_GameObject_setPlayerOwner"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, PlayerInfo*);
OQA_RPC(GameObjectSetIntangibleRPC, GameObject, local_setIntangible, hashClassName(L"RPC_GameObject_setIntangible"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, bool);
OQA_RPC(GameObjectSetPositionRPC, GameObject, local_setPosition, hashClassName(L"RPC_GameObject_setPosition"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Vector);
OQA_RPC(GameObjectOnStateChangeRPC, GameObject, local_onStateChange, hashClassName(L"RPC_GameObject_onStateChange"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS);
OQA_RPC(GameObjectOnCrashRPC, GameObject, local_onCrash, hashClassName(L"RPC_GameObject_onCrash"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, CollisionCircle*, CollisionCircle*);
