#pragma once
// The remote calls of Bullet; each runs on the server and every client,
// registered under the hash of "RPC_Bullet_" + the sender's name.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/Bullet.h"

OQA_RPC(BulletSetPlayerOwnerRPC, Bullet, setPlayerOwner, OQA_RPC_NAME_ID(Bullet, setPlayerOwner), RPC::RUNS_EVERYWHERE,
        PlayerInfo*);
OQA_RPC_NAMED(BulletCollideRPC, Bullet, collide, RPC::RUNS_EVERYWHERE, CollisionCircle*);
OQA_RPC(BulletCollideAtRPC, Bullet, receiveHit, OQA_RPC_NAME_ID(Bullet, collideAt), RPC::RUNS_EVERYWHERE,
        CollisionCircle*, Vector);
