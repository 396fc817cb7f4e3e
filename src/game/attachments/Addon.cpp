/*
 * Registers Addon as a child class of GameObject under its hashed name.
 */
#include "game/attachments/Addon.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/attachments/AddonRPCs.h"
#include "game/framework/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(Addon, hashClassName(L"Addon"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Addon))
