#include "game/collectibles/CollectibleFood.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleFoodRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleFood, 0xe75f9eea, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleFood))

void CollectibleFood::local_construct(int32_t kind, const Vector& where) {
    if (!acceptType(kind, NUM_TYPES)) return;
    foodKind = kind;
    placeAt(where);
}

void CollectibleFood::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&foodKind);
    if (!packet.bWriting && (foodKind < 0 || foodKind > 10)) packet.setError(L"Unknown type.");
}
