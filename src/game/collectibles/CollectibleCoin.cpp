#include "game/collectibles/CollectibleCoin.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleCoinRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleCoin, 0xe75df90b, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleCoin))

void CollectibleCoin::local_construct(int32_t type, const Vector& where) {
    if (!acceptType(type, NUM_TYPES)) return;
    coinType = type;
    placeAt(where);
}

void CollectibleCoin::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&coinType);
    if (!packet.bWriting && (coinType < 0 || coinType > 3)) packet.setError(L"Unknown type.");
}
