/*
 * Registers Addon by its hashed name as a GameObject with a link factory.
 */
#include "game/projectiles/Addon.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/projectiles/AddonRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(Addon, hashClassName(L"Addon"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Addon))
