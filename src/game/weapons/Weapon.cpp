#include "game/weapons/Weapon.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(Weapon, 0xd24b958au, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Weapon))

OQA_RPC(WeaponSetPlayerOwnerRPC, Weapon, setPlayerOwner, 0xe1c7fa72u, RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS,
        PlayerInfo*);
OQA_RPC(WeaponSetPowerLevelRPC, Weapon, local_setPowerLevel, 0x680757feu,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t);

void Weapon::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doInt(&powerLevel);
    packet.doHalf(&heatPerShot);
}

void Weapon::sendPlayerOwner(PlayerInfo* owner) { WeaponSetPlayerOwnerRPC(this, owner).call(); }

void Weapon::setPowerLevel(int32_t level) { WeaponSetPowerLevelRPC(this, level).call(); }

void Weapon::setPlayerOwner(PlayerInfo* owner) {
    local_setPlayerOwner(owner);
    setPowerLevel(0);
}

void Weapon::local_setPowerLevel(int32_t level) { powerLevel = level; }

Weapon* Weapon::createByType(uint32_t type) {
    if (!isValidType(type)) OQA_FATAL(L"Unknown weapon type.");
    Weapon* weapon = new Weapon();
    weapon->weaponType = static_cast<int32_t>(type);
    return weapon;
}
