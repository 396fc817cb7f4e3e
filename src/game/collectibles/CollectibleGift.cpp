#include "game/collectibles/CollectibleGift.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/controller/GameController.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleGift, 0xe76010ac, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleGift))

void CollectibleGift::local_construct(int32_t type, const Vector& where) {
    if (!acceptType(type, NUM_TYPES)) return;
    weaponType = type;
    placeAt(where);
    if (GameController* GC = GameController::getCurrent()) GC->awards.waveStats.powerupsSpawned.add(1);
}

void CollectibleGift::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&weaponType);
    if (!packet.bWriting && (weaponType < 0 || weaponType > 13)) packet.setError(L"Unknown type.");
}
