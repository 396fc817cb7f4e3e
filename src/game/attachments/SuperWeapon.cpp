#include "game/attachments/SuperWeapon.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/SuperWeaponRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(SuperWeapon, hashClassName(L"SuperWeapon"), OQA_PARENT(GameObject),
                           OQA_LINK_FACTORY(SuperWeapon))
OQA_IMPLEMENT_HASHED_CLASS(SuperWeaponDefault, hashClassName(L"SuperWeaponDefault"), OQA_PARENT(SuperWeapon),
                           OQA_LINK_FACTORY(SuperWeaponDefault))

void SuperWeapon::local_fire(Vector, float) {}
