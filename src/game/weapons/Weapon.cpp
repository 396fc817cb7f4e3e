#include "game/weapons/Weapon.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/weapons/WeaponRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(Weapon, 0xd24b958au, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Weapon))

void Weapon::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doInt(&powerLevel);
    packet.doHalf(&heatPerShot);
}

void Weapon::setPlayerOwner(PlayerInfo* owner) {
    local_setPlayerOwner(owner);
    WeaponSetPowerLevelRPC::send(this, 0);
}

void Weapon::local_setPowerLevel(int32_t level) { powerLevel = level; }

Weapon* Weapon::createByType(uint32_t type) {
    if (!isValidType(type)) OQA_FATAL(L"Unknown weapon type.");
    Weapon* weapon = new Weapon();
    weapon->weaponType = static_cast<int32_t>(type);
    return weapon;
}
