#pragma once
// The remote calls of Bomb; each runs on the server and every client,
// registered under the hash of "RPC_Bomb_" + the sender's name. The death
// record is the bomb's own for the handler it overrides; Enemy's record is
// the one sent and reaches the same handler.
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Bomb.h"
#include "game/framework/GameObject.h"

OQA_RPC(BombConstructRPC, Bomb, local_construct, OQA_RPC_NAME_ID(Bomb, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE, float);
OQA_RPC_NAMED(BombOnDeathRPC, Bomb, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
