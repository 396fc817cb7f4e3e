#include "game/projectiles/Addon.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(Addon, hashClassName(L"Addon"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Addon))

OQA_RPC(AddonSetPlayerOwnerRPC, Addon, local_setPlayerOwner, hashClassName(L"RPC_Addon_setPlayerOwner"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, PlayerInfo*);

void Addon::setPlayerOwner(PlayerInfo* owner) { AddonSetPlayerOwnerRPC(this, owner).call(); }
