#include "game/collectibles/CollectibleGift.h"

#include "app/Stats.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleGift, 0xe76010ac, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleGift))

void CollectibleGift::local_construct(int32_t type, const Vector& where) {
    if (!acceptType(type, NUM_TYPES)) return;
    weaponType = type;
    placeAt(where);
    if (PlayField* pf = playField()) pf->getWaveStats().powerupsSpawned.add(1);
}

void CollectibleGift::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&weaponType);
    if (!packet.bWriting && (weaponType < 0 || weaponType > 13)) packet.setError(L"Unknown type.");
}
