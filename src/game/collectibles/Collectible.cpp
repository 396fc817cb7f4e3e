#include "game/collectibles/Collectible.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/framework/PacketPointers.h"
#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(Collectible, 0xc634e482, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Collectible))

void Collectible::local_setReservedPlayer(PlayerInfo* player) { reservedPlayer.set(player); }

void Collectible::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    doObjectRef(packet, reservedPlayer);
}

void Collectible::placeAt(const Vector& where) {
    position = Vector(where.x, where.y, 0.0f);
    updateVisuals();
}

bool Collectible::acceptType(int32_t type, int32_t count) {
    if (type >= 0 && type < count) return true;
    if (RemoteCallRole::refuseFromPeer(L"Unknown type.")) return false;
    OQA_FATAL(L"Unknown type.");
}
