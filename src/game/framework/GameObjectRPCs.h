#pragma once
// The remote calls of GameObject; each runs on the server and every client,
// registered under the hash of "RPC_GameObject_" + the sender's name.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"

// GameObjectSetPlayerOwnerRPC is declared with PlayerInfo's records.
OQA_RPC_NAMED(GameObjectSetIntangibleRPC, GameObject, setIntangible, RPC::RUNS_EVERYWHERE, bool);
OQA_RPC_NAMED(GameObjectSetPositionRPC, GameObject, setPosition, RPC::RUNS_EVERYWHERE, Vector);
OQA_RPC_NAMED(GameObjectOnStateChangeRPC, GameObject, onStateChange, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(GameObjectOnCrashRPC, GameObject, onCrash, RPC::RUNS_EVERYWHERE, CollisionCircle*, CollisionCircle*);
